#pragma once

#include <QLabel>

#include <functional>

namespace vz4 {

class uctUDText;
struct ScenarioModel;

// The tables whose record numbers a numeric field may hold.
enum class NamedTable { Generals, Cities, Countries };

// The label beside a numeric field that holds a record number (a member
// general, an owned city, a king, a father, a grudge country): the name of the
// record that number names, as the record's list shows the name alone; "なし"
// for a number past the table (500 for generals, 80 for cities and countries);
// nothing for an unnamed record, the placeholder of a free slot, or while no
// file is loaded. It follows the field's value as it changes. Its objectName
// is the field's label name with "Name": uctSyozokuBNo(3) -> lblSyozokuBNoName(3).
class RecordNameLabel : public QLabel
{
    Q_OBJECT
public:
    // The model the names come from: the one the page shows, or none.
    using ModelSource = std::function<const ScenarioModel *()>;

    RecordNameLabel(uctUDText *field, NamedTable table, ModelSource model, QWidget *parent);

    // Shows the name again, for a field whose number stayed while the model changed.
    void refresh();
    // The width the longest name the table allows takes in this label's font.
    int longestNameWidth() const;

    // The text for number in model (none: no file loaded).
    static QString nameOf(const ScenarioModel *model, NamedTable table, qint64 number);

private:
    uctUDText *m_field;
    NamedTable m_table;
    ModelSource m_model;
};

} // namespace vz4
