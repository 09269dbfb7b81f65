#include "DialogPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void DialogPrompts::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("VZ4エディタ"), text, QMessageBox::Ok,
                    m_parent);
    box.exec();
}

QString DialogPrompts::chooseUserFile(const QString &fileName, const QString &filter,
                                      const QString &initialFolder)
{
    // "description|pattern" becomes Qt's "description (pattern)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QString qtFilter;
    if (parts.size() >= 2) {
        qtFilter = parts.at(0) + QStringLiteral(" (") + parts.at(1) + QLatin1Char(')');
    }
    QString start = initialFolder;
    if (!fileName.isEmpty()) {
        start = QDir(initialFolder).filePath(QFileInfo(fileName).fileName());
    }
    return QFileDialog::getOpenFileName(m_parent, QString(), start, qtFilter);
}
