#pragma once

#include "userfile/ScenarioModel.h"
#include "userfile/WriteTargets.h"

namespace vz4 {

// Copies one record of the table that target writes from one model into
// another, every value of it (a name's bytes as read included). The play
// date and the play countries are one record each: record is not used.
void CopyRecord(WriteTarget target, int record, const ScenarioModel &from, ScenarioModel &to);

} // namespace vz4
