#pragma once

#include "userfile/WriteTargets.h"

#include <array>

class QWidget;

namespace vz4 {

class RecordPage;
class UserPrompts;

// Every record page of the main window, indexed by write target (ckWrite index).
using PageSet = std::array<RecordPage *, kWriteTargetCount>;

// Creates one page per write target, each a child of parent until the window
// places it. Each page is a frame with its write box; its controls are made
// when it is first shown.
PageSet CreatePages(UserPrompts &prompts, QWidget *parent);

} // namespace vz4
