#pragma once

#include <QString>

namespace vz4 {

// The name the window and vz4cli give Qt as their application name. Qt
// makes the user's data folder of both from it (QStandardPaths::
// AppDataLocation: on Linux ~/.local/share/vz4editor), so that a backup the
// store cannot write beside the user file goes into the same fallback
// folder whichever of the two stores.
inline const QString kApplicationName = QStringLiteral("vz4editor");

} // namespace vz4
