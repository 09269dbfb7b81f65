#pragma once

#include "pages/EntryList.h"

#include <QList>

class QListWidget;

namespace vz4 {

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
    bool isShown(int row) const override;

    // Shows only the entries whose text contains typed (see ListFilter); an
    // empty text shows every entry. The rows, their order and the selection
    // stay as they are, and the filter holds for entries set later.
    void setFilter(const QString &typed);
    // The list box stays wide enough to show an entry of the text longest whole.
    void holdWhole(const QString &longest);

private:
    void applyFilter(int row);

    QListWidget *m_list = nullptr;
    QList<int> m_records; // row by row
    QString m_filter;     // folded
};

} // namespace vz4
