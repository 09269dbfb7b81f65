#pragma once

#include "shell/IniFile.h"

#include <QString>

namespace vz4 {

// Writes the settings file ini so that the window starts on userFile, in the
// edition mode names ("0" plain, "1" PK); false when it cannot be written.
inline bool WriteStartSettings(const QString &ini, const QString &userFile, const QString &mode)
{
    const bool named =
        SetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), userFile);
    return SetIniData(ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), mode) && named;
}

} // namespace vz4
