/*
 * Builds a complete binary user file in memory, along with the lists of names it holds, so that
 * code reading the format can be checked against known content. Layout::of supplies the offsets of
 * an edition; makeSample then lets a Builder cover the image with seeded noise, plant the fixed
 * records over it and repair noise that would imitate a search marker. Generals are laid out
 * before cities because the member slots of a city are derived from the locations of the generals.
 * The remaining functions alter a finished sample, read and write little-endian numbers, and
 * convert between QString and code page 932.
 */
#include "SampleUserFile.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <vector>

namespace vz4 {

namespace Sample {

namespace {

// ---------------------------------------------------------------------------
// Fixed content. Nothing below depends on the seed; the seed only drives the
// filler pattern.

// clang-format off
const char *const kRegionNames[56] = {
    "日本",         "華北",           "華南",         "チベット",     "蒙古",
    "インド",       "中央アジア",     "西アジア",     "エジプト",     "北アフリカ",
    "バルカン",     "西ルーシ",       "フランス",     "イギリス",     "太平洋",
    "東シナ海",     "南シナ海",       "ベンガル湾",   "東南アジア",   "アラビア海",
    "紅海",         "内海",           "東地中海",     "バルト海",     "北海",
    "大西洋",       "日本海",         "西シベリア",   "ドイツ",       "イタリア",
    "イベリア",     "朝鮮",           "東ルーシ",     "トルキスタン", "ペルシア",
    "東シベリア",   "スカンジナビア", "済州島",       "台湾島",       "海南島",
    "フィリピン諸島", "カリマンタン島", "スマトラ島", "セイロン島",   "アンダマン島",
    "ソコトラ島",   "キプロス島",     "クレタ島",     "エビア島",     "シチリア島",
    "サルジニア島", "コルシカ島",     "ゴトランド島", "マリョルカ島", "アイルランド島",
    "シェラン島",
};
// clang-format on

// Culture sphere per region: 0 日本 .. 6 西欧, 7 未設定 for the seas. Regions 45
// and 52 carry 8 and 9, codes that no list offers.
const quint8 kRegionSpheres[56] = {
    0, 1, 1, 1, 2, 3, 4, 4, 4, 4, // 0..9
    5, 5, 6, 6, 7, 7, 7, 7, 3, 7, // 10..19
    7, 7, 7, 7, 7, 7, 7, 2, 6, 6, // 20..29
    6, 1, 5, 4, 4, 2, 6, 1, 1, 1, // 30..39
    3, 3, 3, 3, 3, 8, 5, 5, 5, 6, // 40..49
    6, 6, 9, 6, 6, 6,             // 50..55
};

// clang-format off
const char *const kItemNames[80] = {
    "二圃制", "三圃制", "チャンパ米", "斉民要術", "有輪犂", "播種器", "牧羊犬", "蒙古牛",
    "メリノー種", "ｱﾙﾌｧﾙﾌｧ", "馬術便覧", "火薬", "攻城塔", "ギリシア火", "クロスボウ", "投石機",
    "震天雷", "ﾌﾟﾚｰﾄｱｰﾏｰ", "孫子の兵法書", "軍事概要", "ガリア戦記", "英雄伝", "ﾊﾝﾆﾊﾞﾙ戦記",
    "ｴﾊﾟﾐﾉﾝﾀﾞｽの陣形術",
    "ジハード", "羅針盤", "燈台", "ｱｽﾄﾛﾗｰﾍﾞ", "天文学", "占星術", "船尾舵", "大三角帆",
    "ﾋﾞｻﾞﾝﾂ建築", "ﾛﾏﾈｽｸ建築", "城郭建築", "石窟寺院", "寝殿造り", "ミナレット", "木版印刷",
    "活版印刷",
    "朱子学", "製紙法", "アラビア数字", "代数学", "算盤の書", "ﾛｰﾏ法大全", "天文台", "博物誌",
    "ロングボウ", "フレスコ画", "イコン", "絵巻物", "モザイク画", "七宝焼き", "山水画", "ｸﾒｰﾙ美術",
    "琵琶", "二胡", "シタール", "馬頭琴", "リュート", "バラライカ", "バグパイプ", "医学典範",
    "薬学", "外科手術", "傷寒論", "ｶﾞﾚﾉｽの医学書", "解剖学", "ｱｰﾕﾙｳﾞｪｰﾀﾞ", "医心方", "朝鮮人参",
    "ﾐﾆｱﾁｭｰﾙ", "紡績機", "錬金術", "煉丹術", "水力砕鉱機", "夢渓筆談", "ペルシア絨毯", "藍染め",
};
// clang-format on

struct TroopType
{
    // The encoded name may take troopFieldsOffset - 1 bytes, which is 10 for Plain and 12 for Pk.
    // The last entry, ガーター騎士, needs 12 and fits because only Pk writes 24 types.
    const char *name;
    // makeSample writes these five as consecutive bytes in this order, starting at
    // troopFieldsOffset.
    quint8 category, attack, cost, movement, count;
};

// Troop type t is named like the city page's recruitable box for t.
const TroopType kTroopTypes[24] = {
    {"軽歩兵", 0, 40, 10, 6, 1},     {"重歩兵", 0, 55, 15, 5, 1},
    {"長槍兵", 0, 60, 18, 5, 1},     {"僧兵", 0, 50, 12, 6, 1},
    {"バイキング", 0, 65, 20, 6, 1}, {"アサシン", 0, 70, 30, 8, 2},
    {"十字軍", 0, 75, 28, 6, 1},     {"短弓兵", 1, 35, 12, 6, 1},
    {"長弓兵", 1, 50, 18, 5, 2},     {"弩弓兵", 1, 55, 20, 5, 1},
    {"槍騎兵", 2, 60, 25, 9, 1},     {"突撃騎兵", 2, 70, 30, 10, 1},
    {"騎士", 2, 80, 40, 8, 1},       {"軽弓騎兵", 3, 45, 25, 11, 2},
    {"狩猟騎兵", 3, 50, 28, 11, 2},  {"武士", 3, 70, 35, 9, 2},
    {"蒙古騎兵", 3, 65, 30, 12, 2},  {"駱駝兵", 5, 55, 25, 9, 1},
    {"象兵", 4, 90, 45, 5, 1},       {"投石機", 6, 85, 50, 3, 1},
    {"火砲兵", 6, 95, 60, 3, 1},     {"火炎放射器", 6, 80, 55, 4, 1},
    {"攻城塔", 7, 30, 40, 2, 1},     {"ガーター騎士", 2, 90, 50, 8, 1},
};

// City names by city number; nullptr = unnamed city (name field starts with a
// 0 byte). City 25 has a name of ten two-byte characters (20 bytes, its
// terminator lands at +20).
// clang-format off
const char *const kCityNames[80] = {
    "ロンドン",       "パリ",         "ケルン",       "ヴェネツィア",   "ローマ",
    "ナポリ",         "ミラノ",       "ジェノヴァ",   "フィレンツェ",   "マルセイユ",
    "リヨン",         "ボルドー",     "トゥールーズ", nullptr,          "エディンバラ",
    "ヨーク",         "ダブリン",     "リスボン",     "トレド",         "セビリャ",
    "コルドバ",       "バルセロナ",   "ハンブルク",   "リューベック",   "ウィーン",
    "コンスタンティノポリ", "プラハ", "ブダ",         "クラクフ",       "ノヴゴロド",
    "キエフ",         "モスクワ",     "アテネ",       "テッサロニキ",   "アンティオキア",
    "エルサレム",     "ダマスカス",   "バグダード",   "カイロ",         "アレクサンドリア",
    "チュニス",       nullptr,        "メッカ",       "イスファハン",   "サマルカンド",
    "ブハラ",         "ヘラート",     "デリー",       "カリカット",     "大都",
    "開封",           "杭州",         "泉州",         "広州",           "成都",
    "長安",           "敦煌",         "カラコルム",   "開京",           "鎌倉",
    "京都",           "博多",         "パガン",       "アンコール",     "マラッカ",
    "トレビゾンド",   nullptr,        "ベオグラード", "タブリーズ",     "ウルゲンチ",
    "コペンハーゲン", "ストックホルム", nullptr,      nullptr,          nullptr,
    nullptr,          nullptr,        nullptr,        nullptr,          "ウプサラ",
};
// clang-format on

// Country names by country number; nullptr = unnamed. Country 9 has a name of
// nine two-byte characters (18 bytes, terminator at +18 just before the king).
// clang-format off
const char *const kCountryNames[80] = {
    "イングランド", "フランス王国", "神聖ローマ", "ヴェネツィア", "ジェノヴァ",
    "カスティリャ", "アラゴン",     "ポルトガル", "シチリア",     "キプロス十字軍王国",
    "ハンガリー",   "ポーランド",   "ノルウェー", "デンマーク",   "スウェーデン",
    "ノヴゴロド",   "キエフ公国",   nullptr,      "ビザンツ",     "ブルガリア",
    "セルビア",     "アイユーブ朝", "セルジューク", "ホラズム",   "ゴール朝",
    "西遼",         "金",           "南宋",       "西夏",         "大理",
    "高麗",         "鎌倉幕府",     "モンゴル",   nullptr,        "チベット",
    "チョーラ朝",   "アンコール朝", "パガン朝",   "シュリーヴィジャヤ", "ムワッヒド朝",
    nullptr,        nullptr,        nullptr,      nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,        nullptr,
    "ケレイト",     nullptr,        nullptr,      nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,        nullptr,
    nullptr,        nullptr,        nullptr,      nullptr,        "ナイマン",
};
// clang-format on

const char *const kSurnames[30] = {
    "北条", "足利", "武田",   "上杉", "毛利", "大内", "細川", "斯波", "畠山", "山名",
    "赤松", "京極", "佐々木", "土岐", "今川", "結城", "千葉", "三浦", "和田", "梶原",
    "畠中", "新田", "楠木",   "名和", "菊池", "少弐", "大友", "島津", "伊東", "相良",
};

// General g below 300 is surname g % 30 followed by given name g / 30, so the 30 x 10 pairs are
// all different. General 31, for example, is 足利泰時.
const char *const kGivenNames[10] = {
    "義時", "泰時", "時頼", "時宗", "貞時", "高時", "義貞", "正成", "長年", "武時",
};

// Generals whose names are not built from the two lists above.
struct SpecialName
{
    // Index into the general or queen table. An entry inside the generated range replaces the
    // composed name; one beyond it adds a named record among unnamed ones.
    int number;
    const char *name;
};
const SpecialName kSpecialGenerals[] = {
    {3, "チンギス"},     {7, "アレクサンドロス"}, // eight two-byte characters, 16 bytes
    {11, "ソロモン"},                             // ソ ends in the byte 0x5C
    {23, "能島元吉"},                             // 能 ends in the byte 0x5C
    {42, "フビライ"},    {64, "サラディン"},      {99, "リチャード"},
    {150, "バイバルス"}, {350, "ジョチ"}, // named generals after the gap of unnamed ones
    {420, "オゴデイ"},   {499, "トゥルイ"},
};

const int kNamedGeneralCount = 300; // generals 0..299 are all named

// Queen q below 59 is stem q % 20 followed by suffix q / 20: queen 21 is 菊御前. Sixty pairs exist,
// so the 59 in use stay distinct.
const char *const kQueenStems[20] = {
    "藤",   "菊",   "桜",   "椿",   "楓", "萩", "葵", "桔梗", "牡丹", "撫子",
    "紅葉", "若菜", "初音", "千鳥", "雪", "月", "花", "玉",   "綾",   "静",
};
const char *const kQueenSuffixes[3] = {"姫", "御前", "の方"};

const SpecialName kSpecialQueens[] = {
    {2, "エレオノール"},
    {13, "イザベラ"},
    {27, "マティルダ"},
    {150, "テオドラ"}, // named queen after the gap
};

const int kNamedQueenCount = 59; // queens 0..58 are named, 59 is the first unnamed

// Country numbers end at 79, so the four entries of 80 point at no country.
const quint8 kPlayCountries[8] = {0, 5, 80, 12, 80, 80, 31, 80};

// ---------------------------------------------------------------------------

class Rng
{
public:
    // Mixing in a constant lets small seeds, including 0, start from a state with many bits set.
    explicit Rng(quint32 seed) : m_state(seed ^ 0x9E3779B9u)
    {
        // Xorshift maps 0 to 0, so a zero state would produce nothing but zeros. Only the seed
        // equal to the constant above leads here; a nonzero state never becomes zero later.
        if (m_state == 0) {
            m_state = 0x6D2B79F5u;
        }
    }
    quint32 next()
    {
        // xorshift32
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state;
};

// Writes fields into the file image and remembers which bytes were planted,
// so that the marker check can tell filler from content.
class Builder
{
public:
    // The whole image starts as filler with no byte marked as planted. The filler depends only on
    // the seed and the file size, so the same seed gives the same file again.
    Builder(const Layout &layout, quint32 seed)
        : m_bytes(layout.fileSize, '\0'), m_planted(size_t(layout.fileSize), false)
    {
        Rng rng(seed);
        char *data = m_bytes.data();
        // One draw supplies four bytes, taken from the lowest upwards by shifting, which keeps the
        // result independent of the byte order of the machine.
        for (qint64 i = 0; i + 4 <= layout.fileSize; i += 4) {
            const quint32 r = rng.next();
            data[i] = char(r);
            data[i + 1] = char(r >> 8);
            data[i + 2] = char(r >> 16);
            data[i + 3] = char(r >> 24);
        }
        // Fills the tail when the size is no multiple of 4: a size of 10 would leave bytes 8 and
        // 9. For 960000 the loop has nothing to do.
        for (qint64 i = layout.fileSize & ~qint64(3); i < layout.fileSize; ++i) {
            data[i] = char(rng.next());
        }
    }

    void u8(qint64 pos, quint8 value)
    {
        plant(pos);
        putU8(m_bytes, pos, value);
    }
    // Both bytes are marked, so a later field that overlaps just one half of this number still
    // trips the assertion in plant.
    void s16(qint64 pos, qint16 value)
    {
        plant(pos);
        plant(pos + 1);
        putS16(m_bytes, pos, value);
    }
    void raw(qint64 pos, const QByteArray &data)
    {
        for (qsizetype i = 0; i < data.size(); ++i) {
            plant(pos + i);
            m_bytes[pos + i] = data[i];
        }
    }
    // Writes the name and its terminator; returns the number of name bytes.
    int name(qint64 pos, const QString &text, int maxBytes)
    {
        // maxBytes counts encoded bytes without the terminator, so a field needs room for maxBytes
        // + 1. A city name of 20 bytes ends with its 0 at +20, directly before the owner at +21.
        const QByteArray encoded = sjis(text);
        Q_ASSERT_X(encoded.size() <= maxBytes, "Sample::Builder::name", qPrintable(text));
        raw(pos, encoded);
        u8(pos + encoded.size(), 0);
        return int(encoded.size());
    }
    // The name field of an unnamed record: a single 0 byte.
    void noName(qint64 pos) { u8(pos, 0); }

    // Moves the first occurrence of marker to intended by changing filler
    // bytes of every earlier occurrence. Returns false when an earlier
    // occurrence consists of planted bytes only, or the marker is missing at
    // intended.
    bool settleFirstOccurrence(const QByteArray &marker, qint64 intended, bool *changed)
    {
        // Each round deals with the earliest occurrence and then searches again from the start,
        // since the changed byte may itself have completed another one.
        for (;;) {
            const qint64 found = m_bytes.indexOf(marker);
            if (found == intended) {
                return true;
            }
            // Here indexOf found nothing, or found the marker only behind its place. Changing
            // filler could not bring it to intended, so the caller has to be told.
            if (found < 0 || found > intended) {
                return false;
            }
            // Picks the first byte of the stray occurrence that belongs to no field. Planted bytes
            // must stay as they are, because the lists in SampleFile describe them.
            qint64 filler = -1;
            for (qint64 i = found; i < found + marker.size(); ++i) {
                if (!m_planted[size_t(i)]) {
                    filler = i;
                    break;
                }
            }
            if (filler < 0) {
                return false;
            }
            // XOR with a nonzero value is certain to change the byte, so this occurrence is broken
            // whatever the filler was.
            m_bytes[filler] = char(quint8(m_bytes[filler]) ^ 0x5A);
            *changed = true;
        }
    }

    // Moves the image out, so this has to be the last use of the builder's bytes.
    QByteArray take() { return std::move(m_bytes); }

private:
    // Each byte is planted once: two tables sharing a byte is a layout fault.
    void plant(qint64 pos)
    {
        // These checks exist only in builds with assertions; elsewhere plant merely records the
        // byte.
        Q_ASSERT(pos >= 0 && pos < m_bytes.size());
        Q_ASSERT_X(!m_planted[size_t(pos)], "Sample::Builder", "two fields share a byte");
        m_planted[size_t(pos)] = true;
    }

    QByteArray m_bytes;
    // Runs parallel to m_bytes: true at an index means that a field owns this byte and
    // settleFirstOccurrence must not touch it.
    std::vector<bool> m_planted;
};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray standbyPattern()
{
    // Four FF bytes, four of 0x64 ("d") and four FF. makeSample plants it ahead of the standby
    // entries, and removeStandbyPattern destroys it by changing the fifth byte.
    return QByteArray("\xFF\xFF\xFF\xFF\x64\x64\x64\x64\xFF\xFF\xFF\xFF", 12);
}

// Birth year stored with the hidden band: some generals carry a multiple of
// 2048 above the year.
qint16 bandedBirthYear(int general, int year)
{
    // The table repeats every twelve generals. General 8 gets band 4: its year 1156 is stored as
    // 1156 + 8192 = 9348, and 9348 % 2048 gives 1156 back. The highest band, 5, still fits a
    // signed 16-bit number, as 1219 + 10240 = 11459.
    static const int bands[] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 5, 0, 1};
    const int band = bands[general % int(std::size(bands))];
    return qint16(year + band * 2048);
}

} // namespace

// ---------------------------------------------------------------------------

Layout Layout::of(Edition edition)
{
    Layout l;
    l.edition = edition;
    l.fileSize = 960000;
    // Cities lie at the same place in both editions. The full stride of city 79 would reach past
    // countryBase, but its last planted byte is at 860425, well before the first country at 865717
    // (Plain) or 866717 (Pk).
    l.cityBase = 125597;
    l.cityStride = 9298;
    l.regionStride = 20;
    l.itemStride = 26;
    l.queenStride = 28;
    if (edition == Edition::Plain) {
        l.regionBase = 96;
        l.itemBase = 1866;
        l.troopBase = 3946;
        l.troopStride = 16;
        l.troopCount = 23;
        // Also fixes the room for the name. The five value bytes then end exactly at the stride:
        // 11 + 5 = 16 here, 13 + 5 = 18 for Pk.
        l.troopFieldsOffset = 11;
        // Points at the name, not at the start of the record: a general also owns the four bytes
        // before it. In Plain the troop table ends at 4314, exactly where general 0 begins.
        l.generalBase = 4318;
        l.generalStride = 55;
        l.queenBase = 31816;
        l.standbyPatternPos = 40000;
        l.countryStride = 306;
    } else {
        l.regionBase = 106;
        l.itemBase = 1876;
        l.troopBase = 3956;
        l.troopStride = 18;
        l.troopCount = 24;
        l.troopFieldsOffset = 13;
        l.generalBase = 4392;
        l.generalStride = 57;
        l.queenBase = 32890;
        l.standbyPatternPos = 41000;
        l.countryStride = 348;
    }
    // Both bases hang on the pattern position, so moving the pattern moves the standby and country
    // tables with it. For Plain they come to 40176 and 865717.
    l.standbyBase = l.standbyPatternPos + 176;
    l.countryBase = l.standbyBase + 825541;
    return l;
}

// The returned lists are indexed by record number, with an empty string for each unnamed record.
// Only filler varies with the seed; names and field values are the same for every seed.
SampleFile makeSample(Edition edition, quint32 seed)
{
    SampleFile sample;
    sample.layout = Layout::of(edition);
    const Layout &l = sample.layout;
    const bool pk = edition == Edition::Pk;
    Builder b(l, seed);

    // Play date and play countries.
    b.s16(58, 1203);
    b.u8(60, 2);
    for (int j = 0; j < 8; ++j) {
        b.u8(64 + j, kPlayCountries[j]);
        if (pk) {
            // Pk carries the play countries a second time, one byte every 2601 bytes. The first
            // copy lies behind the country table, which ends before 894557.
            b.u8(897318 + 2601 * j, kPlayCountries[j]);
        }
    }

    // Regions.
    for (int i = 0; i < 56; ++i) {
        const qint64 p = l.regionBase + qint64(i) * l.regionStride;
        const QString name = text(kRegionNames[i]);
        // A name of 14 bytes, such as スカンジナビア, puts its terminator at +14, so the sphere at +16
        // stays clear.
        b.name(p, name, 14);
        b.u8(p + 16, kRegionSpheres[i]);
        sample.regionNames << name;
    }

    // Culture item names.
    for (int i = 0; i < 80; ++i) {
        const QString name = text(kItemNames[i]);
        b.name(l.itemBase + qint64(i) * l.itemStride, name, 22);
        sample.itemNames << name;
    }

    // Troop types.
    for (int t = 0; t < l.troopCount; ++t) {
        const qint64 p = l.troopBase + qint64(t) * l.troopStride;
        const TroopType &tt = kTroopTypes[t];
        const QString name = text(tt.name);
        b.name(p, name, l.troopFieldsOffset - 1);
        const qint64 f = p + l.troopFieldsOffset;
        b.u8(f, tt.category);
        b.u8(f + 1, tt.attack);
        b.u8(f + 2, tt.cost);
        b.u8(f + 3, tt.movement);
        b.u8(f + 4, tt.count);
        sample.troopTypeNames << name;
    }

    // Which records carry a name decides much of the rest.
    QList<int> namedCountries;
    for (int c = 0; c < 80; ++c) {
        if (kCountryNames[c] != nullptr) {
            namedCountries << c;
        }
    }
    // Ten of the 80 cities have no name, leaving 70 here. General locations, standby cities and
    // city ownership are drawn from this list, so none of them refers to an unnamed city.
    QList<int> namedCities;
    for (int c = 0; c < 80; ++c) {
        if (kCityNames[c] != nullptr) {
            namedCities << c;
        }
    }

    // Generals.
    QStringList generalNames;
    for (int g = 0; g < 500; ++g) {
        generalNames << QString();
    }
    for (int g = 0; g < kNamedGeneralCount; ++g) {
        generalNames[g] = text(kSurnames[g % 30]) + text(kGivenNames[g / 30]);
    }
    // Runs after the composed names because it overwrites some of them.
    for (const SpecialName &s : kSpecialGenerals) {
        generalNames[s.number] = text(s.name);
    }
    // Eight special names replace composed ones and three lie beyond general 299; the shared empty
    // string counts once. That makes 304 distinct values, so a test can tell a general by name
    // alone.
    Q_ASSERT(QSet<QString>(generalNames.cbegin(), generalNames.cend()).size() ==
             kNamedGeneralCount + 3 + 1); // + the three named after the gap + ""
    // Unnamed generals keep 80, which matches no city number, so they never enter a member slot.
    QList<int> generalLocation(500, 80);
    for (int g = 0; g < 500; ++g) {
        const qint64 p = l.generalBase + qint64(g) * l.generalStride;
        const QString &name = generalNames.at(g);
        if (name.isEmpty()) {
            b.noName(p);
            continue;
        }
        // Every ninth general has no known location (80, "不明").
        const int location = g % 9 == 8 ? 80 : namedCities.at((g * 7) % namedCities.size());
        // Kept for the member slots written with the cities. As g * 7 modulo 70 takes only the
        // values 0, 7 .. 63, the located generals gather in ten cities, fewer than 30 in each.
        generalLocation[g] = location;
        const int birth = 1130 + (g * 37) % 90;
        b.s16(p - 4, qint16(1000 + g));
        b.s16(p - 2, qint16((g * 13) % 1200));
        b.name(p, name, 16);
        b.u8(p + 17, quint8((g * 11) % 56));
        b.u8(p + 18, quint8(location));
        b.s16(p + 21, qint16(100 + (g * 97) % 3000));
        b.s16(p + 23, qint16(100 + (g * 61) % 2000));
        b.s16(p + 25, qint16(g < 10 ? 0 : (g * 3) % 500));
        b.s16(p + 27, qint16(g < 5 ? 0 : (g * 7) % 500));
        b.u8(p + 31, quint8((g * 5) % 81));
        b.s16(p + 32, bandedBirthYear(g, birth));
        // Built from the plain birth year, not from the banded number stored just before it.
        b.s16(p + 34, qint16(birth + 15 + g % 20));
        b.u8(p + 36, quint8(20 + (g * 17) % 230));
        b.u8(p + 37, quint8(20 + (g * 29) % 230));
        b.u8(p + 38, quint8(20 + (g * 43) % 230));
        b.u8(p + 39, quint8(40 + (g * 7) % 61));
        b.u8(p + 40, quint8((g * 19) % 256));
        for (int a = 0; a < 4; ++a) {
            // Adding 3 twice returns to the same value modulo 6, so the four bytes alternate
            // between two values: general 1 gets 1, 4, 1, 4.
            b.u8(p + 41 + a, quint8((g + a * 3) % 6));
        }
        b.u8(p + 45, quint8((g * 73) % 256));
        b.u8(p + 46, quint8((g * 5) % 16));
        // duty | lifespan | rank (0..5)
        b.u8(p + 49, quint8((g % 2) * 128 + ((g * 3) % 16) * 8 + g % 6));
        b.u8(p + 50, quint8((g * 151) % 256));
    }
    sample.generalNames = generalNames;

    // Queens.
    QStringList queenNames;
    for (int q = 0; q < 200; ++q) {
        queenNames << QString();
    }
    for (int q = 0; q < kNamedQueenCount; ++q) {
        queenNames[q] = text(kQueenStems[q % 20]) + text(kQueenSuffixes[q / 20]);
    }
    for (const SpecialName &s : kSpecialQueens) {
        queenNames[s.number] = text(s.name);
    }
    // 59 queens, the one named after the gap and the shared empty string make 61 distinct values.
    Q_ASSERT(QSet<QString>(queenNames.cbegin(), queenNames.cend()).size() ==
             kNamedQueenCount + 1 + 1);
    static const quint8 kPregnancy[] = {0x02, 0x26, 0x82, 0x46, 0xB6, 0xD6, 0x00, 0x2A, 0x4E, 0x10};
    // As with generals, the record begins before its name, here by two bytes. The serial stops
    // rising at queen 58, so queen 150 stores 255 as well, where 197 + 150 would wrap to 91.
    for (int q = 0; q < 200; ++q) {
        const qint64 p = l.queenBase + qint64(q) * l.queenStride;
        const QString &name = queenNames.at(q);
        if (name.isEmpty()) {
            b.noName(p);
            continue;
        }
        // Queen 58, the last one before the first unnamed, has serial 255.
        b.u8(p - 2, quint8(197 + qMin(q, 58)));
        b.u8(p - 1, quint8((q * 7) % 256));
        b.name(p, name, 16);
        b.u8(p + 17, quint8((q * 5) % 56));
        b.s16(p + 18, qint16((q * 5) % 300));
        b.s16(p + 20, qint16((q * 11) % 300));
        b.u8(p + 22, quint8(q % 10));
        // This index and the byte at +22 both follow q % 10, so a given value there comes with the
        // same byte here each time.
        b.u8(p + 23, kPregnancy[q % int(std::size(kPregnancy))]);
        b.s16(p + 24, qint16(1180 + q % 40));
    }
    sample.queenNames = queenNames;

    // Standby entries.
    b.raw(l.standbyPatternPos, standbyPattern());
    // Entries 0..89 list generals 200..289 in order; the last ten are the special cases chosen
    // below. An entry takes five bytes: general, year and city.
    for (int i = 0; i < 100; ++i) {
        int general = 200 + i;
        switch (i) {
        case 90:
            general = 300;
            break; // the general table's placeholder record
        case 91:
            general = 450;
            break; // an unnamed general
        case 92:
            general = -1;
            break; // not listed
        case 93:
            general = 600;
            break; // not listed
        case 94:
            general = 499;
            break; // named after the gap
        case 95:
            // Year and city still come from i, so the two entries differ: entry 0 has the year
            // 1205, this one 1250.
            general = 200;
            break; // the same general as entry 0
        case 96:
            general = -1;
            break;
        case 97:
            general = 500;
            break; // one past the last general: not listed
        case 98:
            general = 0;
            break;
        case 99:
            general = 350;
            break;
        default:
            break;
        }
        const qint64 p = l.standbyBase + qint64(i) * 5;
        b.s16(p, qint16(general));
        b.s16(p + 2, qint16(1205 + (i * 3) % 80));
        // Every tenth entry, starting with 9, carries 80, one past the last city number.
        b.u8(p + 4, quint8(i % 10 == 9 ? 80 : namedCities.at((i * 3) % namedCities.size())));
    }

    // Cities.
    for (int c = 0; c < 80; ++c) {
        const qint64 p = l.cityBase + qint64(c) * l.cityStride;
        if (kCityNames[c] == nullptr) {
            b.noName(p);
            // The empty string keeps the list index equal to the city number.
            sample.cityNames << QString();
            continue;
        }
        const QString name = text(kCityNames[c]);
        b.name(p, name, 20);
        sample.cityNames << name;
        // The country loop repeats this formula to list its cities, so both have to change
        // together. With 40 named countries, cities 0 and 40 both belong to country 0.
        const int owner = namedCountries.at(c % namedCountries.size());
        const int defence = c == 0 ? 800 : (c * 47) % 801;
        b.u8(p + 21, quint8(owner));
        // The level is the defence in hundreds but at least 1: city 0 has 800 and level 8, city 1
        // has 47 and level 1.
        b.u8(p + 22, quint8(qMax(1, defence / 100)));
        b.s16(p + 23, qint16(defence));
        // City 3 holds exactly 50000 money (bytes 50 C3).
        b.s16(p + 25, qint16(quint16(c == 3 ? 50000 : (c * 1237) % 50001)));
        // Amounts go up to 50000, beyond a signed 16-bit number. The casts keep the bit pattern,
        // so u16 has to read them back; through s16 the 50000 of city 3 would appear as -15536.
        b.s16(p + 27, qint16(quint16((c * 2333) % 50001)));
        b.s16(p + 29, qint16(quint16((c * 911) % 50001)));
        b.s16(p + 95, qint16(50 + (c * 131) % 4000));
        b.s16(p + 97, qint16(50 + (c * 71) % 2500));
        b.u8(p + 99, quint8(c % 7));
        for (int k = 0; k < 10; ++k) {
            b.u8(p + 100 + k, quint8((c * 13 + k * 29) % 201));
        }
        b.u8(p + 120, quint8((c * 37) % 256));
        b.u8(p + 121, c == 4 ? 0xA5 : quint8((c * 53) % 256));
        b.u8(p + 122, quint8((c * 89) % 256));
        // Member slots: the generals located here, then 500 for empty slots.
        int slot = 0;
        // Generals enter in ascending number and the bound stops at the 75 slots of the record.
        // The filler value 500 is one past the last general.
        for (int g = 0; g < 500 && slot < 75; ++g) {
            if (generalLocation.at(g) == c) {
                b.s16(p + 137 + 2 * slot, qint16(g));
                ++slot;
            }
        }
        for (; slot < 75; ++slot) {
            b.s16(p + 137 + 2 * slot, 500);
        }
    }

    // Countries.
    for (int c = 0; c < 80; ++c) {
        const qint64 p = l.countryBase + qint64(c) * l.countryStride;
        if (kCountryNames[c] == nullptr) {
            b.noName(p);
            sample.countryNames << QString();
            continue;
        }
        const QString name = text(kCountryNames[c]);
        b.name(p, name, 18);
        sample.countryNames << name;
        // The remainder stays below 300, so the king is a named general: country 79 has general
        // 253.
        b.s16(p + 19, qint16((c * 7) % kNamedGeneralCount));
        for (int n = 0; n < 10; ++n) {
            b.u8(p + 214 + n, quint8((c * 31 + n * 17) % 256));
        }
        // City numbers fill the slots in ascending order, and 80 marks the rest as empty.
        int slot = 0;
        for (int city : namedCities) {
            if (namedCountries.at(city % namedCountries.size()) == c) {
                b.u8(p + 225 + slot, quint8(city));
                ++slot;
            }
        }
        for (; slot < 80; ++slot) {
            b.u8(p + 225 + slot, 80);
        }
    }

    // The searches take the first occurrence: no filler byte may form one of
    // the markers before its place.
    const qint64 cityBase = l.cityBase;
    // The names are searched without their terminators, each expected at the start of its city
    // record.
    const struct
    {
        QByteArray bytes;
        qint64 pos;
    } markers[] = {
        {sjis(text("ロンドン")), cityBase},
        {sjis(text("パリ")), cityBase + l.cityStride},
        {sjis(text("ケルン")), cityBase + 2 * l.cityStride},
        {standbyPattern(), l.standbyPatternPos},
    };
    // A byte changed for one marker may complete another that was already checked, so the passes
    // repeat until one of them changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto &m : markers) {
            // The call stands outside the assertion because it does the actual repair and must
            // also run where Q_ASSERT_X expands to nothing.
            const bool ok = b.settleFirstOccurrence(m.bytes, m.pos, &changed);
            Q_ASSERT_X(ok, "Sample::makeSample", "a marker occurs early in planted bytes");
            Q_UNUSED(ok);
        }
    }
    sample.bytes = b.take();
    for (const auto &m : markers) {
        Q_ASSERT(sample.bytes.indexOf(m.bytes) == m.pos);
    }
    return sample;
}

// Replaces an existing file. A false result can leave a partly written file behind.
bool SampleFile::writeTo(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        return false;
    }
    // QFile may hold data in its buffer after write succeeds, so a full disk can show up only here
    // or on closing.
    if (!file.flush()) {
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

// Afterwards the marker occurs nowhere in the image. The standby entries and the layout stay as
// they were, so only a search for the marker fails.
void removeStandbyPattern(SampleFile &sample)
{
    const QByteArray pattern = standbyPattern();
    for (qint64 p = sample.bytes.indexOf(pattern); p >= 0; p = sample.bytes.indexOf(pattern)) {
        // "dddd" becomes "eddd": no FF run around it can complete the marker.
        sample.bytes[p + 4] = 0x65;
    }
}

// Zeroes just the first name byte, which is how an unnamed record looks; the other fields keep
// their values. For cities 0 to 2 this also removes the search marker at that place.
void removeCityName(SampleFile &sample, int city)
{
    Q_ASSERT(city >= 0 && city < 80);
    putU8(sample.bytes, sample.layout.cityBase + qint64(city) * sample.layout.cityStride, 0);
    sample.cityNames[city] = QString();
}

quint8 u8(const QByteArray &bytes, qint64 pos)
{
    Q_ASSERT(pos >= 0 && pos < bytes.size());
    return quint8(bytes[pos]);
}

quint16 u16(const QByteArray &bytes, qint64 pos)
{
    // Low byte first: the bytes 50 C3 give 0x50 | 0xC300 = 50000.
    return quint16(u8(bytes, pos) | (quint16(u8(bytes, pos + 1)) << 8));
}

qint16 s16(const QByteArray &bytes, qint64 pos)
{
    return qint16(u16(bytes, pos));
}

void putU8(QByteArray &bytes, qint64 pos, quint8 value)
{
    Q_ASSERT(pos >= 0 && pos < bytes.size());
    bytes[pos] = char(value);
}

void putS16(QByteArray &bytes, qint64 pos, qint16 value)
{
    // Shifting an unsigned copy avoids sign extension; -1 becomes FF FF.
    const quint16 v = quint16(value);
    putU8(bytes, pos, quint8(v & 0xFF));
    putU8(bytes, pos + 1, quint8(v >> 8));
}

// Qt takes "windows-31j" from ICU, which its Windows build lacks: there the
// system's own code page 932 converts.
QByteArray sjis(const QString &text)
{
#ifdef Q_OS_WIN
    const std::wstring wide = text.toStdWString();
    BOOL lossy = FALSE;
    // The first call has no output buffer and only returns the size needed. Without the
    // no-best-fit flag Windows could swap a character for a similar one and not report it through
    // lossy.
    const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()),
                                         nullptr, 0, nullptr, &lossy);
    QByteArray out(size, Qt::Uninitialized);
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), out.data(), size,
                        nullptr, &lossy);
    Q_ASSERT_X(!lossy, "Sample::sjis", qPrintable(text));
#else
    QStringEncoder encoder("windows-31j");
    Q_ASSERT(encoder.isValid());
    QByteArray out = encoder.encode(text);
    Q_ASSERT_X(!encoder.hasError(), "Sample::sjis", qPrintable(text));
#endif
    return out;
}

// Returns no value for bytes that are not valid in the code page, which stays distinct from the
// empty text returned for empty input.
std::optional<QString> fromSjis(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    // MultiByteToWideChar returns 0 for a length of 0 just as it does for an error, so empty input
    // has to be settled first.
    if (bytes.isEmpty()) {
        return QString();
    }
    // The flag makes the call fail on an invalid byte sequence instead of putting a substitute
    // character in the text.
    const int size = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(),
                                         int(bytes.size()), nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.constData(), int(bytes.size()),
                        wide.data(), size);
    return QString::fromStdWString(wide);
#else
    QStringDecoder decoder("windows-31j");
    // The conversion runs when the result is assigned to a QString, so hasError is meaningful only
    // after this line.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
#endif
}

// Writes the encoded bytes plus a terminator without any limit, so the caller must know that the
// field is large enough. A 22-byte city name would run over the owner at +21 and put its
// terminator on the next field. The name lists of a SampleFile are not updated.
void putName(QByteArray &bytes, qint64 pos, const QString &name)
{
    const QByteArray encoded = sjis(name);
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        putU8(bytes, pos + i, quint8(encoded[i]));
    }
    putU8(bytes, pos + encoded.size(), 0);
}

} // namespace Sample

} // namespace vz4
