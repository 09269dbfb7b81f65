#include "CommandLine.h"

#include "shell/LocalPath.h"

#include <QCommandLineParser>
#include <QDir>
#include <QUrl>

namespace vz4 {

QString UserFileFromCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("タルメリア4エディタ"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("開くユーザーファイル (User*.vz, User*.vzp)"),
                                 QStringLiteral("[file]"));
    parser.process(arguments);

    const QStringList named = parser.positionalArguments();
    if (named.isEmpty() || named.first().isEmpty()) {
        return QString();
    }
    QString path = named.first();
    // Some launchers pass a file URL in place of the path.
    if (path.startsWith(QLatin1String("file:"))) {
        path = LocalPathFromUrl(QUrl(path));
    }
    // Made absolute as text: the path keeps every byte it was given.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path);
}

} // namespace vz4
