#pragma once

#include "userfile/exchange/ChangeSet.h"

#include <QString>

namespace vz4 {

// The text of one problem of a change set, as the command line lists it:
// where (table, record, field), then why
// ("generals 12 loyalty: 120 は範囲 0..100 の外です").
QString ChangeProblemText(const ChangeProblem &problem);

} // namespace vz4
