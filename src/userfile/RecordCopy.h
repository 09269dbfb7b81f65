#pragma once

#include "ScenarioModel.h"
#include "WriteTargets.h"

// Copies one record of the table that target writes from one model into
// another, every value of it (a name's bytes as read included). The play
// date and the play countries are one record each: record is not used.
void CopyRecord(WriteTarget target, int record, const ScenarioModel &from, ScenarioModel &to);
