#pragma once

#include "userfile/exchange/ValueCaptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QWidget;

namespace vz4 {

// The fixed lists, one per combo box that shows it, in the order the start-up fills them.
enum class FixedList {
    Chiiki,
    ManChiiki,
    Bunkakeikou,
    Giri,
    Zyumyou,
    Mibunn,
    Yasinn,
    MM,
    Zenaku,
    Kuchou,
    BunkakenBunka,
    Bunkaken,
    HeikaKeito,
};
inline constexpr std::array<FixedList, 13> kFixedLists = {
    FixedList::Chiiki,     FixedList::ManChiiki, FixedList::Bunkakeikou,   FixedList::Giri,
    FixedList::Zyumyou,    FixedList::Mibunn,    FixedList::Yasinn,        FixedList::MM,
    FixedList::Zenaku,     FixedList::Kuchou,    FixedList::BunkakenBunka, FixedList::Bunkaken,
    FixedList::HeikaKeito,
};

// The objectName of the combo box that shows the list ("cmbGiri", ...).
QString FixedListComboName(FixedList list);
// The entries of the list. The origin-region lists (Chiiki, ManChiiki) are the lists shown
// before the first load.
QList<ValueEntry> FixedListEntries(FixedList list);
// The list of the combo box of that name; empty for a name that shows no fixed list.
QList<ValueEntry> ValueListFor(const QString &comboName);

// Replaces the entries of combo by entries, in order, each caption with its code as item data
// (Qt::UserRole), and leaves no entry selected (current index -1, empty edit text).
void FillCombo(QComboBox *combo, const QList<ValueEntry> &entries);

// An editable value combo box named after the list (see CreateValueCombo), still empty.
QComboBox *CreateFixedListCombo(FixedList list, QWidget *parent);

// The start-up fill of one fixed list: its entries replace the combo's, and no entry is selected.
// The combo box is hidden while it is filled and shown afterwards; the lists of cmbYasinn,
// cmbZenaku and cmbKuchou keep the combo's visibility.
void FillFixedList(QComboBox *combo, FixedList list);

} // namespace vz4
