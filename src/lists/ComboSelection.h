#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QWidget;

namespace vz4 {

// The combo-box rules every page follows.
//
// The program's combo boxes are editable drop-downs. Typed text is never inserted as an entry, and
// typing over the text does not move Qt's current index, so "is an entry selected?" is answered
// here and nowhere else: an entry is selected only when currentIndex() >= 0 and the edit text
// equals that entry's text.

// Creates an editable drop-down that never inserts typed text (QComboBox::NoInsert) and does not
// complete typed text inline, with its objectName set.
QComboBox *CreateValueCombo(const QString &objectName, QWidget *parent);

// Whether the combo has a selected entry (see above).
bool HasSelectedEntry(const QComboBox *combo);

// The item data (int) of the selected entry, or std::nullopt when none is selected.
std::optional<int> SelectedCode(const QComboBox *combo);

// Selects the first entry whose item data equals code and shows its text; when no entry carries
// the code the combo is left without selection (currentIndex -1, empty edit text). Returns whether
// an entry was selected.
bool SelectCode(QComboBox *combo, int code);

// Adds caption with item data code as the new last entry.
void AddEntry(QComboBox *combo, const QString &caption, int code);
// Adds captions with the item data codes (one for each caption) as the new last entries, as
// AddEntry one by one would, but handed to the combo box in one step.
void AddEntries(QComboBox *combo, const QStringList &captions, const QList<int> &codes);

} // namespace vz4
