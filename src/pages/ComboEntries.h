#pragma once

#include "pages/EntryList.h"

#include <QString>

#include <optional>

class QComboBox;

namespace vz4 {

// A record list shown in an editable drop-down combo box (cmbCountryInfo):
// an entry is selected only while the combo's text is that entry's text.
class ComboEntries : public EntryList
{
public:
    ComboEntries(const QString &objectName, QWidget *parent);

    QWidget *widget() const override;
    QComboBox *combo() const { return m_combo; }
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

    // Sets the combo's edit text, which is a change of its text.
    void setEditText(const QString &text);

private:
    // The state the text's change last ran the handler for, until the index
    // follows; changes made with the combo's signals blocked forget it.
    struct HandledText
    {
        int index;
        QString text;
    };

    QComboBox *m_combo = nullptr;
    std::optional<HandledText> m_handledText;
};

} // namespace vz4
