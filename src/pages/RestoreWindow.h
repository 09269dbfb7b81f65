#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace vz4 {

class ChangeList;

// frmRestore "バックアップから復元": the backups of the user file, newest
// first, with the time they were made, their length and the number of
// fields in which each differs from the file; the fields of the one chosen
// in the form of "変更点", and the button that puts it back.
class RestoreWindow : public QDialog
{
    Q_OBJECT
public:
    explicit RestoreWindow(QWidget *parent = nullptr);

    QTreeWidget *backups() const { return m_backups; }
    ChangeList *changes() const { return m_changes; }
    QPushButton *restoreButton() const { return m_restore; }

private:
    QTreeWidget *m_backups = nullptr;
    ChangeList *m_changes = nullptr;
    QPushButton *m_restore = nullptr;
};

} // namespace vz4
