/*
 * Maps each fixed list to the name of its combo box and to its entries, and fills combo boxes from
 * such entries. The two switches and kFixedLists have to cover the same enumerators: a list added
 * to the enum needs a case in both switches and a place in the array, or ValueListFor will not
 * find it by name. A combo made by CreateFixedListCombo holds nothing until FillFixedList runs,
 * which goes through FillCombo.
 */
#include "ValueLists.h"

#include "lists/ComboSelection.h"

#include <QComboBox>
#include <QWidget>

namespace vz4 {

QString FixedListComboName(FixedList list)
{
    switch (list) {
    case FixedList::Chiiki:
        return QStringLiteral("cmbChiiki");
    case FixedList::ManChiiki:
        return QStringLiteral("cmbManChiiki");
    case FixedList::Bunkakeikou:
        return QStringLiteral("cmbBunkakeikou");
    case FixedList::Giri:
        return QStringLiteral("cmbGiri");
    case FixedList::Zyumyou:
        return QStringLiteral("cmbZyumyou");
    case FixedList::Mibunn:
        return QStringLiteral("cmbMibunn");
    case FixedList::Yasinn:
        return QStringLiteral("cmbYasinn");
    case FixedList::MM:
        return QStringLiteral("cmbMM");
    case FixedList::Zenaku:
        return QStringLiteral("cmbZenaku");
    case FixedList::Kuchou:
        return QStringLiteral("cmbKuchou");
    case FixedList::BunkakenBunka:
        return QStringLiteral("cmbBunkakenBunka");
    case FixedList::Bunkaken:
        return QStringLiteral("cmbBunkaken");
    case FixedList::HeikaKeito:
        return QStringLiteral("cmbHeikaKeito");
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case.
    // Reaching this line is undefined behaviour in a release build, so a number cast to FixedList
    // must be one of the enumerators.
    Q_UNREACHABLE();
}

QList<ValueEntry> FixedListEntries(FixedList list)
{
    switch (list) {
    // Both origin-region combos take the same captions and codes.
    case FixedList::Chiiki:
    case FixedList::ManChiiki:
        return ValueCaptions::originRegions();
    case FixedList::Bunkakeikou:
        return ValueCaptions::cultureTendencies();
    case FixedList::Giri:
        return ValueCaptions::loyalties();
    case FixedList::Zyumyou:
        return ValueCaptions::lifespans();
    case FixedList::Mibunn:
        return ValueCaptions::ranks();
    case FixedList::Yasinn:
        return ValueCaptions::ambitions();
    case FixedList::MM:
        return ValueCaptions::seasons();
    case FixedList::Zenaku:
        return ValueCaptions::moralities();
    case FixedList::Kuchou:
        return ValueCaptions::tones();
    case FixedList::BunkakenBunka:
        return ValueCaptions::cultureSpheres();
    case FixedList::Bunkaken:
        return ValueCaptions::cityCultureSpheres();
    case FixedList::HeikaKeito:
        return ValueCaptions::troopCategories();
    }
    Q_UNREACHABLE();
}

QList<ValueEntry> ValueListFor(const QString &comboName)
{
    // A plain search by name: "cmbGiri" matches at the fourth list and gives loyalties().
    for (FixedList list : kFixedLists) {
        if (FixedListComboName(list) == comboName) {
            return FixedListEntries(list);
        }
    }
    return {};
}

void FillCombo(QComboBox *combo, const QList<ValueEntry> &entries)
{
    if (combo == nullptr) {
        return;
    }
    // Old entries have to go first, because AddEntries only appends.
    combo->clear();
    QStringList captions;
    QList<int> codes;
    captions.reserve(entries.size());
    codes.reserve(entries.size());
    for (const ValueEntry &entry : entries) {
        captions.append(entry.caption);
        codes.append(entry.code);
    }
    AddEntries(combo, captions, codes);
    // Qt selects the first entry added to an empty combo box; the fill selects nothing.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) {
        combo->setEditText(QString());
    }
}

QComboBox *CreateFixedListCombo(FixedList list, QWidget *parent)
{
    return CreateValueCombo(FixedListComboName(list), parent);
}

void FillFixedList(QComboBox *combo, FixedList list)
{
    // The generals' page keeps cmbYasinn, cmbZenaku and cmbKuchou as they are; every other
    // fixed list is hidden while it is filled and shown afterwards.
    const bool hideWhileFilling =
        list != FixedList::Yasinn && list != FixedList::Zenaku && list != FixedList::Kuchou;
    // combo must not be null for the lists hidden here, as setVisible is called before FillCombo
    // makes its null test. A combo that was hidden before the call ends up shown.
    if (hideWhileFilling) {
        combo->setVisible(false);
    }
    FillCombo(combo, FixedListEntries(list));
    if (hideWhileFilling) {
        combo->setVisible(true);
    }
}

} // namespace vz4
