#pragma once

#include <QString>

class QUrl;

namespace vz4 {

// Paths of user files as the window gets them from a file URL (the open
// dialog, a drop, a launcher) and keeps them in the settings file. A path
// may hold bytes that are no text (see PlatformFile::decodeName); these
// functions keep every byte.

// The local file a file URL names, its percent-encoded bytes as they are;
// empty when the URL names no local file.
QString LocalPathFromUrl(const QUrl &url);

// The settings file's text for path: path itself, or, for a path holding
// bytes that are no text, a file URL with those bytes percent-encoded
// ("file:///home/me/User%83.vz"), which no text encoding of the settings file
// can spoil.
QString SettingsTextOfPath(const QString &path);
// The path that SettingsTextOfPath gave text for.
QString PathFromSettingsText(const QString &text);

} // namespace vz4
