#pragma once

#include <QDialog>

class QLabel;

namespace vz4 {

class ChangeList;

// frmChanges "変更点": what a store would change in the user file, against the
// file as loaded, kept up to date while it is open.
class ChangesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ChangesWindow(QWidget *parent = nullptr);

    ChangeList *list() const { return m_list; }
    // The line above the list: how many fields differ, or that none does.
    void showSummary(int count);

private:
    QLabel *m_summary = nullptr;
    ChangeList *m_list = nullptr;
};

} // namespace vz4
