#pragma once

#include <QList>
#include <QString>

namespace vz4 {

// The captions of the fixed code lists of the game's pages, in one place for
// the combo boxes that show them and for the field list of vz4cli.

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

// Builds the caption of a numbered entry: the code with at least two digits, ":" and the name
// ("00:農耕", "55:シェラン島").
QString NumberedCaption(int code, const QString &name);

// The fixed lists by what they list. Codes are those the combo box holds:
// the lifespans step by 8, the moralities by 64 and the tones by 4, as the
// bits of their byte do.
namespace ValueCaptions {
const QList<ValueEntry> &cultureSpheres(); // 0..7, 7 "未設定"
QList<ValueEntry> cityCultureSpheres();    // 0..6
QList<ValueEntry> troopCategories();
QList<ValueEntry> seasons();
QList<ValueEntry> ranks();
QList<ValueEntry> loyalties();
QList<ValueEntry> cultureTendencies();
QList<ValueEntry> originRegions(); // the default region names
QList<ValueEntry> lifespans();
QList<ValueEntry> ambitions();
QList<ValueEntry> moralities();
QList<ValueEntry> tones();
// "<prefix>-k" for k = 0..count-1, code step * k.
QList<ValueEntry> stepped(const QString &prefix, int count, int step);
} // namespace ValueCaptions

} // namespace vz4
