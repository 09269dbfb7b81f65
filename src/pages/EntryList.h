#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace vz4 {

// One entry of a record list: the text the user sees and the number of the
// record it stands for.
struct ListEntry
{
    QString text;
    int record = -1;
};

// The list of a record page: a list box, or a drop-down combo box whose text
// can also be typed into. Rows count from 0; no selected entry is row -1.
class EntryList
{
public:
    virtual ~EntryList() = default;

    virtual QWidget *widget() const = 0;
    virtual int count() const = 0;
    virtual QString text(int row) const = 0;
    virtual int record(int row) const = 0;
    // The selected entry, -1 when none (a combo box whose text is typed over
    // has none).
    virtual int currentRow() const = 0;
    // Selects row (-1: none); a change runs the selection handler.
    virtual void setCurrentRow(int row) = 0;

    // Replaces every entry; selects nothing and runs no handler.
    virtual void setEntries(const QList<ListEntry> &entries) = 0;
    virtual void setText(int row, const QString &text) = 0;
    virtual void insert(int row, const ListEntry &entry) = 0;
    virtual void remove(int row) = 0;

    // Whether the row is shown (a filter may hide entries of a list box).
    virtual bool isShown(int row) const { return row >= 0 && row < count(); }

    // The first row whose text is exactly text, -1 when none.
    int findText(const QString &text) const;

    // handler runs on every change of the selection, and for a combo box on
    // every change of its text, also a change made by the program.
    virtual void onSelectionChanged(std::function<void()> handler) = 0;
};

} // namespace vz4
