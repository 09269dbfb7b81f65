#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// One entry of a fixed list: the caption the user sees and the code the user file holds.
struct ValueEntry
{
    QString caption;
    int code;
};

// The ten culture categories, by code 0..9 (also the order of a city's culture levels).
// An empty string for any other code.
QString CultureCategoryName(int code);

// The host game's regions in the order of the region table, by code 0..55.
// An empty string for any other code.
QString DefaultRegionName(int code);

// The fixed list held by the combo box of that name ("cmbGiri", "cmbBunkaken", "cmbChiiki", ...,
// every combo box of FillValueLists); empty for an unknown name. The origin-region lists
// ("cmbChiiki", "cmbManChiiki") are the lists shown before the first load.
QList<ValueEntry> ValueListFor(const QString &comboName);

// The combo boxes that FillValueLists fills, in the order it fills them.
QStringList ValueListComboNames();

// Builds the caption of a numbered entry: the code with at least two digits, ":" and the name
// ("00:農耕", "55:シェラン島").
QString NumberedCaption(int code, const QString &name);

// Replaces the entries of combo by entries, in order, each caption with its code as item data
// (Qt::UserRole), and leaves no entry selected (current index -1, empty edit text).
void FillCombo(QComboBox *combo, const QList<ValueEntry> &entries);

// Fills, in the fixed order, every combo box of ValueListComboNames() found among root's
// descendants by objectName (missing ones are skipped). The combo boxes of the fixed lists are
// hidden while they are filled and shown afterwards; "cmbYasinn", "cmbZenaku" and "cmbKuchou"
// keep their visibility. No entry is selected afterwards.
void FillValueLists(QWidget *root);
