#include "DialogPrompts.h"

#include "shell/LocalPath.h"
#include "userfile/PlatformFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace vz4 {

namespace {

const QString kCaption = QStringLiteral("VZ4エディタ");

} // namespace

void DialogPrompts::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, kCaption, text, QMessageBox::Ok, m_parent);
    box.exec();
}

UserPrompts::Answer DialogPrompts::ask(const QString &text, const Choices &choices)
{
    QMessageBox box(QMessageBox::NoIcon, kCaption, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    box.button(QMessageBox::Save)->setText(choices.save);
    box.button(QMessageBox::Discard)->setText(choices.discard);
    box.button(QMessageBox::Cancel)->setText(choices.cancel);
    // Enter keeps the edits; Escape and the title bar's close cancel.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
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

} // namespace vz4
