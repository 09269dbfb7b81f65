#include "LocalPath.h"

#include "userfile/PlatformFile.h"

#include <QUrl>

namespace vz4 {

namespace {

const QString kFileScheme = QStringLiteral("file:");

// Bytes that are no text are kept as lone surrogates.
bool holdsRawBytes(const QString &path)
{
    return PlatformFile::displayName(path) != path;
}

} // namespace

QString LocalPathFromUrl(const QUrl &url)
{
    if (!url.isLocalFile()) {
        return {};
    }
#ifdef Q_OS_WIN
    return url.toLocalFile();
#else
    // The fully encoded path keeps as "%83" each byte that is no UTF-8.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return PlatformFile::decodeName(QByteArray::fromPercentEncoding(encoded));
#endif
}

QString SettingsTextOfPath(const QString &path)
{
    if (!holdsRawBytes(path)) {
        return path;
    }
    return kFileScheme + QStringLiteral("//") +
           QString::fromLatin1(PlatformFile::encodeName(path).toPercentEncoding("/"));
}

QString PathFromSettingsText(const QString &text)
{
    if (!text.startsWith(kFileScheme)) {
        return text;
    }
    const QString path = LocalPathFromUrl(QUrl(text));
    return path.isEmpty() ? text : path;
}

} // namespace vz4
