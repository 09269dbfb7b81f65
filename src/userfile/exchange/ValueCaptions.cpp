/*
 * Builds the caption and code pairs of the fixed lists. Some lists are written out, some are
 * computed by stepped, and two are numbered from the name arrays below, where the position of a
 * name is its code. The code is what the user file holds, so reordering an array or list entry
 * without its code changes what a stored value is shown as.
 */
#include "ValueCaptions.h"

#include <array>

namespace vz4 {

namespace {

// The position is the code. A name too many fails to compile, but a name too few would leave a
// null pointer at the end.
const std::array<const char *, 10> kCultureCategoryNames = {
    "農耕", "牧畜", "武器", "戦術", "航海", "建築", "学術", "芸術", "医術", "工芸",
};

// The position is the code, five names to a row: ドイツ, fourth in the sixth row, is 28.
const std::array<const char *, 56> kRegionNames = {
    "日本",           "華北",           "華南",         "チベット",     "蒙古",
    "インド",         "中央アジア",     "西アジア",     "エジプト",     "北アフリカ",
    "バルカン",       "西ルーシ",       "フランス",     "イギリス",     "太平洋",
    "東シナ海",       "南シナ海",       "ベンガル湾",   "東南アジア",   "アラビア海",
    "紅海",           "内海",           "東地中海",     "バルト海",     "北海",
    "大西洋",         "日本海",         "西シベリア",   "ドイツ",       "イタリア",
    "イベリア",       "朝鮮",           "東ルーシ",     "トルキスタン", "ペルシア",
    "東シベリア",     "スカンジナビア", "済州島",       "台湾島",       "海南島",
    "フィリピン諸島", "カリマンタン島", "スマトラ島",   "セイロン島",   "アンダマン島",
    "ソコトラ島",     "キプロス島",     "クレタ島",     "エビア島",     "シチリア島",
    "サルジニア島",   "コルシカ島",     "ゴトランド島", "マリョルカ島", "アイルランド島",
    "シェラン島",
};

} // namespace

namespace ValueCaptions {

// The middle dot of these captions is U+30FB (katakana middle dot).
const QList<ValueEntry> &cultureSpheres()
{
    // Built once on the first call and then shared, which is why this list can be returned by
    // reference while the others are built anew on each call.
    static const QList<ValueEntry> list = {
        {QStringLiteral("日本"), 0},     {QStringLiteral("東アジア"), 1},
        {QStringLiteral("モンゴル"), 2}, {QStringLiteral("東南\u30FB南アジア"), 3},
        {QStringLiteral("イスラム"), 4}, {QStringLiteral("東欧"), 5},
        {QStringLiteral("西欧"), 6},     {QStringLiteral("未設定"), 7},
    };
    return list;
}

QList<ValueEntry> cityCultureSpheres()
{
    // Takes the codes 0 to 6 and drops 未設定, so that entry has to stay last in the shared list.
    return cultureSpheres().mid(0, 7);
}

QList<ValueEntry> troopCategories()
{
    return {
        {QStringLiteral("歩兵系"), 0},
        {QStringLiteral("弓兵系"), 1},
        {QStringLiteral("騎兵系"), 2},
        {QStringLiteral("弓騎兵"), 3},
        {QStringLiteral("象兵"), 4},
        {QStringLiteral("駱駝兵"), 5},
        {QStringLiteral("投石\u30FB火砲兵"), 6},
        {QStringLiteral("攻城塔"), 7},
    };
}

QList<ValueEntry> seasons()
{
    return {
        {QStringLiteral("新春"), 0}, {QStringLiteral("春"), 1}, {QStringLiteral("夏"), 2},
        {QStringLiteral("盛夏"), 3}, {QStringLiteral("秋"), 4}, {QStringLiteral("冬"), 5},
    };
}

// The caption counts the steps while the code holds the stored value: with prefix 寿命 and step 8,
// the entry 寿命-3 has code 24.
QList<ValueEntry> stepped(const QString &prefix, int count, int step)
{
    QList<ValueEntry> list;
    list.reserve(count);
    for (int k = 0; k < count; ++k) {
        list.append({prefix + QLatin1Char('-') + QString::number(k), step * k});
    }
    return list;
}

QList<ValueEntry> ranks()
{
    // These captions carry a one-digit number of their own; NumberedCaption would give "02:現役".
    return {
        {QStringLiteral("0:なし"), 0}, {QStringLiteral("1:待機"), 1}, {QStringLiteral("2:現役"), 2},
        {QStringLiteral("3:放浪"), 3}, {QStringLiteral("4:君主"), 4}, {QStringLiteral("5:子供"), 5},
    };
}

QList<ValueEntry> loyalties()
{
    // The two codes are the states of the top bit of a byte, so there is nothing between 0 and
    // 128.
    return {{QStringLiteral("義理-低"), 0}, {QStringLiteral("義理-高"), 128}};
}

QList<ValueEntry> cultureTendencies()
{
    QList<ValueEntry> list;
    for (int k = 0; k < int(kCultureCategoryNames.size()); ++k) {
        // Gives captions such as "03:戦術" with code 3.
        list.append({NumberedCaption(k, CultureCategoryName(k)), k});
    }
    return list;
}

QList<ValueEntry> originRegions()
{
    QList<ValueEntry> list;
    for (int k = 0; k < int(kRegionNames.size()); ++k) {
        // The names come from the built-in array, not from a loaded file, so a region renamed in
        // the file keeps its default caption here.
        list.append({NumberedCaption(k, DefaultRegionName(k)), k});
    }
    return list;
}

QList<ValueEntry> lifespans()
{
    // Codes 0 to 120, which occupy bits 3 to 6.
    return stepped(QStringLiteral("寿命"), 16, 8);
}

QList<ValueEntry> ambitions()
{
    // Codes 0 to 3, so caption number and code agree here.
    return stepped(QStringLiteral("野心"), 4, 1);
}

QList<ValueEntry> moralities()
{
    // Codes 0, 64, 128 and 192, the four states of the top two bits.
    return stepped(QStringLiteral("善悪"), 4, 64);
}

QList<ValueEntry> tones()
{
    // Codes 0 to 28, which occupy bits 2 to 4.
    return stepped(QStringLiteral("口調"), 8, 4);
}

} // namespace ValueCaptions

QString CultureCategoryName(int code)
{
    // Checked before the cast below, which would turn a negative code into a huge index.
    if (code < 0 || code >= int(kCultureCategoryNames.size())) {
        return {};
    }
    return QString::fromUtf8(kCultureCategoryNames[size_t(code)]);
}

QString DefaultRegionName(int code)
{
    if (code < 0 || code >= int(kRegionNames.size())) {
        return {};
    }
    return QString::fromUtf8(kRegionNames[size_t(code)]);
}

QString NumberedCaption(int code, const QString &name)
{
    // The number is filled in before the name, so a %1 inside the name is not replaced. Two digits
    // are a minimum, not a limit: 100 would give "100:".
    return QStringLiteral("%1:%2").arg(code, 2, 10, QLatin1Char('0')).arg(name);
}

} // namespace vz4
