#include "DialogPrompts.h"

#include "LocalPath.h"
#include "PlatformFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

void DialogPrompts::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("VZ4エディタ"), text, QMessageBox::Ok,
                    m_parent);
    box.exec();
}

QString DialogPrompts::chooseUserFile(const QString &fileName, const QString &filter,
                                      const QString &initialFolder)
{
    QString start = initialFolder;
    if (!fileName.isEmpty()) {
        start = QDir(initialFolder).filePath(QFileInfo(fileName).fileName());
    }
    // As a URL: a dialog of the desktop gives each byte of the name as it
    // is. Qt's own dialog shows a byte that is no text as U+FFFD, and gives
    // that: the name is taken for the one file that shows so.
    const QUrl chosen = QFileDialog::getOpenFileUrl(m_parent, QString(), QUrl::fromLocalFile(start),
                                                    qtFilter(filter));
    return PlatformFile::resolveShownName(LocalPathFromUrl(chosen));
}

QString DialogPrompts::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList pairs;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts.at(i);
        const QString shown = QLatin1Char('(') + parts.at(i + 1) + QLatin1Char(')');
        pairs << (description.endsWith(shown) ? description
                                              : description + QLatin1Char(' ') + shown);
    }
    return pairs.join(QStringLiteral(";;"));
}
