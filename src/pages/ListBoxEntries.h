#pragma once

#include "EntryList.h"

#include <QList>

class QListWidget;

// A record list shown in a list box (lstBunkaken, lstHeika, lstCity, ...). The
// entries' record numbers are kept beside the rows, so a rebuild hands the list
// box all its texts at once.
class ListBoxEntries : public EntryList
{
public:
    ListBoxEntries(const QString &objectName, QWidget *parent);

    QWidget *widget() const override;
    QListWidget *listBox() const { return m_list; }
    int count() const override;
    QString text(int row) const override;
    int record(int row) const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    void setEntries(const QList<ListEntry> &entries) override;
    void setText(int row, const QString &text) override;
    void insert(int row, const ListEntry &entry) override;
    void remove(int row) override;
    void onSelectionChanged(std::function<void()> handler) override;

private:
    QListWidget *m_list = nullptr;
    QList<int> m_records; // row by row
};
