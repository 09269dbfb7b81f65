#pragma once

#include <QIcon>

namespace vz4 {

// The editor's icon: the installed one of the desktop's icon theme, or the
// sizes built into the program where none is installed.
QIcon EditorIcon();
// The sizes built into the program alone (empty when the build drew none).
QIcon BuiltInEditorIcon();

} // namespace vz4
