/*
 * Lays out the restore dialog: a table of backups above the changes of one of them, with the two
 * buttons below. Only closing is wired here; filling the table, reacting to a choice and restoring
 * are left to the code that reaches the widgets through the accessors.
 */
#include "RestoreWindow.h"

#include "pages/ChangeList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vz4 {

RestoreWindow::RestoreWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("バックアップから復元"));
    m_backups = new QTreeWidget(this);
    m_backups->setObjectName(QStringLiteral("lstBackups"));
    m_backups->setRootIsDecorated(false);
    m_backups->setColumnCount(4);
    m_backups->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("サイズ"),
                                QStringLiteral("違う項目"), QStringLiteral("場所")});
    m_backups->header()->setStretchLastSection(true);
    m_changes = new ChangeList(this);
    m_restore = new QPushButton(QStringLiteral("復元(&R)"), this);
    m_restore->setObjectName(QStringLiteral("cmdRestore"));
    // No backup is chosen at the start, so the button stays off until the window's user enables
    // it.
    m_restore->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("cmdRestoreClose"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_restore);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    // The stretch factors share the height one to two: of 300 pixels the backups get about 100 and
    // the changes 200.
    layout->addWidget(m_backups, 1);
    layout->addWidget(m_changes, 2);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace vz4
