#pragma once

#include "ChangeSet.h"

#include <QString>

// The text of one problem of a change set, as the command line lists it:
// where (table, record, field), then why
// ("generals 12 loyalty: 120 は範囲 0..100 の外です").
QString ChangeProblemText(const ChangeProblem &problem);
