// Reading and storing whole synthetic user files of both editions: an
// unchanged model stores back to the very same bytes, and each write target
// changes only the bytes of its own fields, at the places the sample builder
// put its tables.

#include "userfile/ByteFields.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioIo.h"
#include "userfile/ScenarioModel.h"

#include "support/core/SampleUserFile.h"

#include <QTest>

#include <vector>

using namespace vz4;

namespace {

// Maps the sample builder's edition to the one the user file code takes. The two enums are
// separate types, and any value other than Pk becomes Plain.
Edition editionOf(Sample::Edition e)
{
    return e == Sample::Edition::Pk ? Edition::Pk : Edition::Plain;
}

// The profile of a sample, taken from where its builder put the tables.
EditionProfile profileOf(const Sample::Layout &l)
{
    // Each table entry gives base, record size, record count and a found flag. The profile is
    // filled in by hand from the builder's layout, so reading and storing here do not depend on a
    // search for the tables. The troop count comes from the layout because it differs between the
    // editions; the other counts are fixed.
    EditionProfile p;
    p.edition = editionOf(l.edition);
    p.cityAnchorFound = true;
    p.standbyPatternFound = true;
    p.table(TableId::Regions) = {l.regionBase, l.regionStride, 56, true};
    p.table(TableId::ItemNames) = {l.itemBase, l.itemStride, 80, true};
    p.table(TableId::TroopTypes) = {l.troopBase, l.troopStride, l.troopCount, true};
    p.table(TableId::Generals) = {l.generalBase, l.generalStride, 500, true};
    p.table(TableId::Queens) = {l.queenBase, l.queenStride, 200, true};
    p.table(TableId::Cities) = {l.cityBase, l.cityStride, 80, true};
    p.table(TableId::Standby) = {l.standbyBase, 5, 100, true};
    p.table(TableId::Countries) = {l.countryBase, l.countryStride, 80, true};
    return p;
}

// Record positions, from the sample's layout.
qint64 regionPos(const Sample::Layout &l, int i)
{
    // The index is widened before the multiplication, so the product is computed in 64 bits. The
    // other position helpers do the same.
    return l.regionBase + qint64(i) * l.regionStride;
}
qint64 troopPos(const Sample::Layout &l, int i)
{
    return l.troopBase + qint64(i) * l.troopStride;
}
qint64 countryPos(const Sample::Layout &l, int i)
{
    return l.countryBase + qint64(i) * l.countryStride;
}
qint64 cityPos(const Sample::Layout &l, int i)
{
    return l.cityBase + qint64(i) * l.cityStride;
}
qint64 generalPos(const Sample::Layout &l, int i)
{
    return l.generalBase + qint64(i) * l.generalStride;
}
qint64 standbyPos(const Sample::Layout &l, int i)
{
    // A standby record is 5 bytes long in both editions: two bytes a store leaves alone, then the
    // year at +2 and the city at +4.
    return l.standbyBase + qint64(i) * 5;
}
qint64 queenPos(const Sample::Layout &l, int i)
{
    // This is the place of the name, not of the first stored field: a queen's serial and face
    // numbers lie in the two bytes before it. Generals are laid out the same way, with four bytes
    // before the name.
    return l.queenBase + qint64(i) * l.queenStride;
}

bool isPk(const Sample::Layout &l)
{
    return l.edition == Sample::Edition::Pk;
}

// Character limits of the names after a rename.
int troopNameLimit(const Sample::Layout &l)
{
    // With two bytes a character and the terminator, this allows 13 bytes in the pk edition and 11
    // in the plain one.
    return isPk(l) ? 6 : 5;
}

// Tells whether a store writes this city at all. The mask and the expected bytes both ask this, so
// they agree on which records are skipped. Cities have no placeholder name, so only an empty name
// counts.
bool cityWritten(const CityRecord &c)
{
    return !c.name.isEmpty();
}

bool generalWritten(const GeneralRecord &g)
{
    // A general without a name in the file is loaded with the placeholder as its name. Such a
    // record must be skipped, or storing an unchanged model would write the placeholder text into
    // the file.
    return !g.name.isEmpty() && g.name != kPlaceholderName;
}

bool queenWritten(const QueenRecord &q)
{
    return !q.name.isEmpty() && q.name != kPlaceholderName;
}

// The bytes a store of one target may change: the fields the user file's
// layout names for that table, a renamed name with its terminator within
// twice its character limit.
class Mask
{
public:
    // Starts with every byte of the file forbidden; allow() then opens ranges one by one, and
    // nothing closes them again.
    explicit Mask(qint64 size) : m_allowed(size_t(size), false) {}
    void allow(qint64 pos, qint64 n)
    {
        // Covers pos up to, but not including, pos + n. The range must lie inside the file, since
        // the index is not checked here.
        for (qint64 i = pos; i < pos + n; ++i) {
            m_allowed[size_t(i)] = true;
        }
    }
    bool allows(qint64 pos) const { return m_allowed[size_t(pos)]; }

private:
    std::vector<bool> m_allowed;
};

// Takes the model as it is after the change, because the names in it decide which cities, generals
// and queens are stored. With the model as loaded, city 13 would still count as unnamed and its
// new bytes would be reported as stray.
Mask allowedBytes(const Sample::Layout &l, WriteTarget target, const ScenarioModel &m)
{
    Mask mask(l.fileSize);
    switch (target) {
    case WriteTarget::PlayDate:
        // The year in bytes 58 and 59, the season in byte 60.
        mask.allow(58, 3);
        break;
    case WriteTarget::PlayCountries:
        mask.allow(64, 8);
        if (isPk(l)) {
            for (int j = 0; j < 8; ++j) {
                // The pk edition repeats each of the eight values in a block of its own, 2601
                // bytes apart: the first copy is at 897318, the last at 897318 + 7 * 2601 =
                // 915525.
                mask.allow(897318 + 2601 * j, 1);
            }
        }
        break;
    case WriteTarget::Regions:
        for (int i = 0; i < 56; ++i) {
            const qint64 p = regionPos(l, i);
            // Seven two-byte characters and the terminator take +0 to +14. Byte +15 stays
            // forbidden, and the culture sphere follows at +16.
            mask.allow(p, 2 * 7 + 1);
            mask.allow(p + 16, 1);
        }
        break;
    case WriteTarget::TroopTypes:
        for (int i = 0; i < l.troopCount; ++i) {
            const qint64 p = troopPos(l, i);
            mask.allow(p, 2 * troopNameLimit(l) + 1);
            // The five one-byte values stand at an offset the layout supplies, counted from the
            // start of the record.
            mask.allow(p + l.troopFieldsOffset, 5);
        }
        break;
    case WriteTarget::Countries:
        for (int i = 0; i < 80; ++i) {
            const qint64 p = countryPos(l, i);
            mask.allow(p, 2 * 9 + 1);
            // The king's number begins right behind the longest name, which ends with its
            // terminator at +18. Byte +224, between the ten items and the 80 city flags, stays
            // forbidden.
            mask.allow(p + 19, 2);
            mask.allow(p + 214, 10);
            mask.allow(p + 225, 80);
        }
        break;
    case WriteTarget::Cities:
        for (int i = 0; i < 80; ++i) {
            // An unnamed city gets no allowed bytes, so a store that touches any part of its
            // record fails the test.
            if (!cityWritten(m.cities[i])) {
                continue;
            }
            const qint64 p = cityPos(l, i);
            mask.allow(p, 2 * 10 + 1);
            // Two single bytes and four 16-bit values, +21 to +30. The name in front may reach
            // +20, so the two ranges meet without a gap.
            mask.allow(p + 21, 10);   // owner, scale, defence, money, food, soldiers
            mask.allow(p + 99, 11);   // culture sphere, ten culture levels
            mask.allow(p + 120, 3);   // recruitable troop types
            mask.allow(p + 137, 150); // member generals 0 to 74
        }
        break;
    case WriteTarget::Generals:
        for (int i = 0; i < 500; ++i) {
            if (!generalWritten(m.generals[i])) {
                continue;
            }
            const qint64 p = generalPos(l, i);
            // Serial number and face number, two bytes each, in front of the name.
            mask.allow(p - 4, 4);
            mask.allow(p, 2 * 8 + 1);
            mask.allow(p + 17, 30); // +17 to +46
            // Traits at +49 and +50; the pk edition also has +51 and +52. Bytes +47 and +48 stay
            // forbidden in both.
            mask.allow(p + 49, isPk(l) ? 4 : 2);
        }
        break;
    case WriteTarget::Standby:
        for (int i = 0; i < 100; ++i) {
            // The general's number in the first two bytes is not among the stored fields, so only
            // +2 to +4 are open. Standby records have no name and none is skipped.
            mask.allow(standbyPos(l, i) + 2, 3);
        }
        break;
    case WriteTarget::Queens:
        for (int i = 0; i < 200; ++i) {
            if (!queenWritten(m.queens[i])) {
                continue;
            }
            const qint64 p = queenPos(l, i);
            // One byte each for the serial and face numbers, where a general has two bytes each.
            mask.allow(p - 2, 2);
            mask.allow(p, 2 * 8 + 1);
            mask.allow(p + 17, 9); // +17 to +25
        }
        break;
    }
    return mask;
}

// The test's own picture of the file after the store: the original bytes
// with the changed fields put in. It notes every field whose bytes the
// change did not alter, so a change that shows nothing is caught.
class Expected
{
public:
    // Keeps a reference to the original and a copy to write into. The original must outlive this
    // object and stay unmodified, or note() would compare against the wrong bytes.
    explicit Expected(const QByteArray &original) : m_original(original), m_bytes(original) {}

    void u8(qint64 pos, quint8 v)
    {
        // The value goes in before note() is called, because note() compares the bytes as they are
        // now with the original ones.
        Sample::putU8(m_bytes, pos, v);
        note(pos, 1);
    }
    void s16(qint64 pos, qint16 v)
    {
        Sample::putS16(m_bytes, pos, v);
        note(pos, 2);
    }
    void name(qint64 pos, const QString &text)
    {
        Sample::putName(m_bytes, pos, text);
        // The length is counted in encoded bytes, not characters: a name of two kanji and one
        // digit is 2 + 2 + 1 = 5 bytes, and 6 with the terminator.
        note(pos, Sample::sjis(text).size() + 1);
    }
    const QByteArray &bytes() const { return m_bytes; }
    const QStringList &unchanged() const { return m_unchanged; }
    // A record that had no name in the file held filler bytes, which a new
    // value may match by chance: its fields are not noted.
    void setNewRecord(bool isNew) { m_newRecord = isNew; }

private:
    void note(qint64 pos, qint64 n)
    {
        // Compares the whole field, so a 16-bit value counts as altered when just one of its two
        // bytes differs.
        if (!m_newRecord && m_original.mid(pos, n) == m_bytes.mid(pos, n)) {
            m_unchanged << QString::number(pos);
        }
    }
    const QByteArray &m_original;
    QByteArray m_bytes;
    QStringList m_unchanged;
    bool m_newRecord = false;
};

quint8 bump(quint8 v)
{
    // An exclusive or with a constant other than zero never gives back the same value, so each
    // bumped field is sure to differ from what was loaded.
    return quint8(v ^ 0x5A);
}
qint16 bump(qint16 v)
{
    // Both halves of the constant are non-zero, so both bytes of the value change, and a store
    // that wrote only one of them would be caught.
    return qint16(v ^ 0x1234);
}

// A new name of at most limit characters; record 0 gets the longest one.
QString newName(const QString &stem, int i, int limit)
{
    if (i == 0) {
        // Only two-byte characters, so the name with its terminator fills the allowed range
        // exactly: for a region 7 * 2 + 1 = 15 bytes. A store that writes one byte too many shows
        // up here.
        return QString(limit, QChar(u'漢'));
    }
    const QString name = stem + QString::number(i);
    // The stems are two characters long, so the tightest case is a plain troop type: "新兵" with a
    // two-digit number makes 4 of 5 characters.
    Q_ASSERT(name.size() <= limit);
    return name;
}

void changeRegions(const Sample::Layout &l, ScenarioModel &m, Expected &e)
{
    for (int i = 0; i < 56; ++i) {
        RegionRecord &r = m.regions[i];
        const qint64 p = regionPos(l, i);
        r.name = newName(QStringLiteral("新域"), i, 7);
        r.cultureSphere = bump(r.cultureSphere);
        // The region number is changed in the model but no byte is expected for it: the store must
        // leave it out. The other change functions do the same with city numbers and positions,
        // general numbers and queen numbers.
        r.regionNo = bump(r.regionNo);
        e.name(p, r.name);
        e.u8(p + 16, r.cultureSphere);
    }
}

void changeTroopTypes(const Sample::Layout &l, ScenarioModel &m, Expected &e)
{
    // The model has 24 entries in either edition and all are changed, so a plain store that wrote
    // the last one would alter bytes nothing expects.
    for (int i = 0; i < 24; ++i) {
        TroopTypeRecord &t = m.troopTypes[i];
        t.name = newName(QStringLiteral("新兵"), i, troopNameLimit(l));
        t.category = bump(t.category);
        t.attack = bump(t.attack);
        t.formationCost = bump(t.formationCost);
        t.movement = bump(t.movement);
        t.attackCount = bump(t.attackCount);
        if (i >= l.troopCount) {
            continue; // the plain edition has no 24th troop type
        }
        const qint64 p = troopPos(l, i);
        const qint64 f = p + l.troopFieldsOffset;
        e.name(p, t.name);
        e.u8(f, t.category);
        e.u8(f + 1, t.attack);
        e.u8(f + 2, t.formationCost);
        e.u8(f + 3, t.movement);
        e.u8(f + 4, t.attackCount);
    }
}

void changeCountries(const Sample::Layout &l, ScenarioModel &m, Expected &e)
{
    for (int i = 0; i < 80; ++i) {
        CountryRecord &c = m.countries[i];
        const qint64 p = countryPos(l, i);
        // Country 40 stays unnamed; it is written all the same.
        if (i != 40) {
            c.name = newName(QStringLiteral("新国"), i, 9);
            e.name(p, c.name);
        }
        c.kingNo = bump(c.kingNo);
        e.s16(p + 19, c.kingNo);
        for (int n = 0; n < 10; ++n) {
            c.items[n] = bump(c.items[n]);
            e.u8(p + 214 + n, c.items[n]);
        }
        for (int j = 0; j < 80; ++j) {
            c.ownedCities[j] = bump(c.ownedCities[j]);
            e.u8(p + 225 + j, c.ownedCities[j]);
        }
    }
}

void changeCities(const Sample::Layout &l, const Sample::SampleFile &s, ScenarioModel &m,
                  Expected &e)
{
    // The steps for each city have an order: names first, then city 5 is emptied again, then all
    // fields are changed, and only then is it decided whether the city is stored. A skipped city
    // thus differs in every field, and its bytes must still stay as they were.
    for (int i = 0; i < 80; ++i) {
        CityRecord &c = m.cities[i];
        if (!s.cityNames.at(i).isEmpty() || i == 13) {
            c.name = newName(QStringLiteral("新都"), i, 10); // city 13 had no name
        }
        if (i == 5) {
            c.name.clear(); // renamed to an empty text: skipped whole
        }
        c.cityNo = bump(c.cityNo);
        c.ownerCountry = bump(c.ownerCountry);
        c.scale = bump(c.scale);
        c.defence = bump(c.defence);
        // The mask keeps the amount within 0 to 65535, the range its two bytes can hold.
        c.money = (c.money ^ 0x1234) & 0xFFFF;
        c.food = (c.food ^ 0x2345) & 0xFFFF;
        c.soldiers = (c.soldiers ^ 0x3456) & 0xFFFF;
        c.posX = bump(c.posX);
        c.posY = bump(c.posY);
        c.cultureSphere = bump(c.cultureSphere);
        for (quint8 &v : c.cultureLevel) {
            v = bump(v);
        }
        for (quint8 &v : c.recruitable) {
            v = bump(v);
        }
        for (qint16 &v : c.memberGeneral) {
            v = bump(v);
        }
        if (!cityWritten(c)) {
            continue;
        }
        const qint64 p = cityPos(l, i);
        // Goes by the name in the sample, not the new one: city 13 now has a name, but its old
        // bytes are filler that a new value may equal.
        e.setNewRecord(s.cityNames.at(i).isEmpty());
        e.name(p, c.name);
        e.u8(p + 21, c.ownerCountry);
        e.u8(p + 22, c.scale);
        e.s16(p + 23, c.defence);
        // Amounts above 32767 pass through quint16 to keep their bit pattern: 0xE234, which is
        // 57908, becomes -7628 as qint16 and is written as the same two bytes.
        e.s16(p + 25, qint16(quint16(c.money)));
        e.s16(p + 27, qint16(quint16(c.food)));
        e.s16(p + 29, qint16(quint16(c.soldiers)));
        e.u8(p + 99, c.cultureSphere);
        for (int k = 0; k < 10; ++k) {
            e.u8(p + 100 + k, c.cultureLevel[k]);
        }
        for (int k = 0; k < 3; ++k) {
            e.u8(p + 120 + k, c.recruitable[k]);
        }
        for (int j = 0; j < 75; ++j) {
            e.s16(p + 137 + 2 * j, c.memberGeneral[j]);
        }
        // The flag stays set until it is cleared, so without this line the next record would not
        // be noted either.
        e.setNewRecord(false);
    }
}

void changeGenerals(const Sample::Layout &l, const Sample::SampleFile &s, ScenarioModel &m,
                    Expected &e)
{
    // The search begins at 1, so record 0 is never taken for the placeholder. A null QString
    // equals an empty one, so this finds the first general without a name in the file.
    const int placeholder = int(s.generalNames.indexOf(QString(), 1));
    // A failed comparison returns from this function only, not from the test. The caller therefore
    // asks QTest whether the test has failed before it goes on.
    QCOMPARE(m.generals[placeholder].name, kPlaceholderName);
    for (int i = 0; i < 500; ++i) {
        GeneralRecord &g = m.generals[i];
        if (!s.generalNames.at(i).isEmpty() || i == placeholder) {
            g.name = newName(QStringLiteral("新将"), i, 8); // the placeholder is named too
        }
        // The two special records lie next to the placeholder and are set after the renaming
        // above, which would otherwise give them a name again.
        if (i == placeholder - 2) {
            g.name.clear(); // renamed to an empty text: skipped whole
        }
        if (i == placeholder + 1) {
            g.name = kPlaceholderName; // a placeholder never named: skipped whole
        }
        g.serialNo = bump(g.serialNo);
        g.faceNo = bump(g.faceNo);
        g.generalNo = bump(g.generalNo);
        // Goes through pointers to the members, so every one-byte field is changed by the same
        // loop. The carried fields are included: the store has to write them back at their own
        // offsets, not merely keep the old bytes.
        for (quint8 *v :
             {&g.originRegion,  &g.location, &g.carried19, &g.carried20, &g.carried29, &g.carried30,
              &g.grudgeCountry, &g.politics, &g.combat,    &g.intellect, &g.loyalty,   &g.merit,
              &g.infantry,      &g.archery,  &g.cavalry,   &g.navy,      &g.skills1,   &g.skills2,
              &g.traits1,       &g.traits2,  &g.carried51, &g.carried52}) {
            *v = bump(*v);
        }
        for (qint16 *v :
             {&g.posX, &g.posY, &g.grandfatherNo, &g.fatherNo, &g.birthYear, &g.serviceYear}) {
            *v = bump(*v);
        }
        if (!generalWritten(g)) {
            continue;
        }
        const qint64 p = generalPos(l, i);
        // Only the placeholder had no name in the file, so only its fields may match the old bytes
        // by chance.
        e.setNewRecord(i == placeholder);
        e.s16(p - 4, g.serialNo);
        e.s16(p - 2, g.faceNo);
        e.name(p, g.name);
        const quint8 at17[] = {g.originRegion, g.location, g.carried19, g.carried20};
        for (int k = 0; k < 4; ++k) {
            e.u8(p + 17 + k, at17[k]);
        }
        e.s16(p + 21, g.posX);
        e.s16(p + 23, g.posY);
        e.s16(p + 25, g.grandfatherNo);
        e.s16(p + 27, g.fatherNo);
        e.u8(p + 29, g.carried29);
        e.u8(p + 30, g.carried30);
        e.u8(p + 31, g.grudgeCountry);
        e.s16(p + 32, g.birthYear);
        e.s16(p + 34, g.serviceYear);
        // Eleven neighbouring bytes, +36 to +46, listed in file order. Reordering the list would
        // move the expected values.
        const quint8 at36[] = {g.politics, g.combat,  g.intellect, g.loyalty, g.merit,  g.infantry,
                               g.archery,  g.cavalry, g.navy,      g.skills1, g.skills2};
        for (int k = 0; k < 11; ++k) {
            e.u8(p + 36 + k, at36[k]);
        }
        e.u8(p + 49, g.traits1);
        e.u8(p + 50, g.traits2);
        // In the plain edition both values are changed in the model as well, but their bytes must
        // stay untouched.
        if (isPk(l)) {
            e.u8(p + 51, g.carried51);
            e.u8(p + 52, g.carried52);
        }
        e.setNewRecord(false);
    }
}

void changeStandby(const Sample::Layout &l, ScenarioModel &m, Expected &e)
{
    for (int i = 0; i < 100; ++i) {
        StandbyRecord &r = m.standby[i];
        // Changed in the model only; the bytes at +0 and +1 are expected to keep their old value.
        r.generalNo = bump(r.generalNo);
        r.appearanceYear = bump(r.appearanceYear);
        r.appearanceCity = bump(r.appearanceCity);
        e.s16(standbyPos(l, i) + 2, r.appearanceYear);
        e.u8(standbyPos(l, i) + 4, r.appearanceCity);
    }
}

void changeQueens(const Sample::Layout &l, const Sample::SampleFile &s, ScenarioModel &m,
                  Expected &e)
{
    const int placeholder = int(s.queenNames.indexOf(QString(), 1));
    // As for the generals, a failure here leaves only this function and is picked up by the
    // caller.
    QCOMPARE(m.queens[placeholder].name, kPlaceholderName);
    for (int i = 0; i < 200; ++i) {
        QueenRecord &q = m.queens[i];
        if (!s.queenNames.at(i).isEmpty() || i == placeholder) {
            q.name = newName(QStringLiteral("新后"), i, 8);
        }
        if (i == placeholder - 2) {
            q.name.clear();
        }
        if (i == placeholder + 1) {
            q.name = kPlaceholderName;
        }
        // The queen's number and pregnancyLoaded are changed along with the rest but have no byte
        // of their own in the expected file; only pregnancy is expected, at +23.
        for (quint8 *v : {&q.serialNo, &q.faceNo, &q.queenNo, &q.originRegion, &q.cultureTrend,
                          &q.pregnancy, &q.pregnancyLoaded}) {
            *v = bump(*v);
        }
        for (qint16 *v : {&q.husbandNo, &q.fatherNo, &q.marriageYear}) {
            *v = bump(*v);
        }
        if (!queenWritten(q)) {
            continue;
        }
        const qint64 p = queenPos(l, i);
        e.setNewRecord(i == placeholder);
        e.u8(p - 2, q.serialNo);
        e.u8(p - 1, q.faceNo);
        e.name(p, q.name);
        e.u8(p + 17, q.originRegion);
        e.s16(p + 18, q.husbandNo);
        e.s16(p + 20, q.fatherNo);
        e.u8(p + 22, q.cultureTrend);
        e.u8(p + 23, q.pregnancy);
        e.s16(p + 24, q.marriageYear);
        e.setNewRecord(false);
    }
}

// Serves both play targets. Anything other than PlayDate is handled as the play countries, so it
// must be called for these two only.
void changePlayFields(const Sample::Layout &l, WriteTarget target, ScenarioModel &m, Expected &e)
{
    if (target == WriteTarget::PlayDate) {
        m.playDate.year = bump(m.playDate.year);
        m.playDate.season = bump(m.playDate.season);
        e.s16(58, m.playDate.year);
        e.u8(60, m.playDate.season);
        return;
    }
    for (int j = 0; j < 8; ++j) {
        m.playCountries[j] = bump(m.playCountries[j]);
        e.u8(64 + j, m.playCountries[j]);
        if (isPk(l)) {
            // The pk copy must get the same value as the main byte. A store that updates only one
            // of the two places fails.
            e.u8(897318 + 2601 * j, m.playCountries[j]);
        }
    }
}

// Changes every field of the target's table in the model, and the expected
// bytes with it.
void change(const Sample::SampleFile &s, WriteTarget target, ScenarioModel &m, Expected &e)
{
    const Sample::Layout &l = s.layout;
    switch (target) {
    case WriteTarget::Regions:
        changeRegions(l, m, e);
        break;
    case WriteTarget::TroopTypes:
        changeTroopTypes(l, m, e);
        break;
    case WriteTarget::Countries:
        changeCountries(l, m, e);
        break;
    case WriteTarget::Cities:
        changeCities(l, s, m, e);
        break;
    case WriteTarget::Generals:
        changeGenerals(l, s, m, e);
        break;
    case WriteTarget::Standby:
        changeStandby(l, m, e);
        break;
    case WriteTarget::Queens:
        changeQueens(l, s, m, e);
        break;
    case WriteTarget::PlayDate:
    case WriteTarget::PlayCountries:
        changePlayFields(l, target, m, e);
        break;
    }
}

// Gives the data rows readable names. A target without a case here would show up as "?".
const char *targetName(WriteTarget t)
{
    switch (t) {
    case WriteTarget::Cities:
        return "cities";
    case WriteTarget::Generals:
        return "generals";
    case WriteTarget::Queens:
        return "queens";
    case WriteTarget::PlayCountries:
        return "play countries";
    case WriteTarget::PlayDate:
        return "play date";
    case WriteTarget::Countries:
        return "countries";
    case WriteTarget::Regions:
        return "regions";
    case WriteTarget::TroopTypes:
        return "troop types";
    case WriteTarget::Standby:
        return "standby";
    }
    return "?";
}

} // namespace

// Qt Test runs each _data function first and then the test of the same name once per row, so every
// run builds its own sample and model and shares nothing with the others.
class TestStoreMask : public QObject
{
    Q_OBJECT

private slots:
    void unchangedStoreLeavesBytesIdentical_data();
    void unchangedStoreLeavesBytesIdentical();
    void eachTargetChangesOnlyItsFields_data();
    void eachTargetChangesOnlyItsFields();
    void unrenamedNamesKeepTheirBytes_data();
    void unrenamedNamesKeepTheirBytes();
};

void TestStoreMask::unchangedStoreLeavesBytesIdentical_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<quint32>("seed");
    // Each edition runs with two seeds, so the result does not rest on one particular filling of
    // the unused bytes.
    QTest::newRow("plain") << Sample::Edition::Plain << 1u;
    QTest::newRow("plain, other filler") << Sample::Edition::Plain << 77u;
    QTest::newRow("pk") << Sample::Edition::Pk << 1u;
    QTest::newRow("pk, other filler") << Sample::Edition::Pk << 4242u;
}

void TestStoreMask::unchangedStoreLeavesBytesIdentical()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(quint32, seed);
    const Sample::SampleFile sample = Sample::makeSample(edition, seed);
    const EditionProfile profile = profileOf(sample.layout);

    ScenarioModel model;
    QVERIFY(ReadScenario(sample.bytes, profile, model));

    // The model holds what the builder wrote.
    for (int i = 0; i < 56; ++i) {
        // The model is checked against the builder before anything is stored. Without this, a
        // reader and a writer that agree on a wrong position would still give back identical
        // bytes.
        QCOMPARE(model.regions[i].name, sample.regionNames.at(i));
    }
    for (int i = 0; i < 80; ++i) {
        QCOMPARE(model.itemNames[i], sample.itemNames.at(i));
        QCOMPARE(model.countries[i].name, sample.countryNames.at(i));
        QCOMPARE(model.cities[i].name, sample.cityNames.at(i));
    }
    for (int i = 0; i < sample.layout.troopCount; ++i) {
        QCOMPARE(model.troopTypes[i].name, sample.troopTypeNames.at(i));
    }
    const int generalPlaceholder = int(sample.generalNames.indexOf(QString(), 1));
    for (int i = 0; i < 500; ++i) {
        // The one general without a name in the file must come out of the reader as the
        // placeholder; all others carry the builder's name.
        QCOMPARE(model.generals[i].name,
                 i == generalPlaceholder ? kPlaceholderName : sample.generalNames.at(i));
    }
    const int queenPlaceholder = int(sample.queenNames.indexOf(QString(), 1));
    for (int i = 0; i < 200; ++i) {
        QCOMPARE(model.queens[i].name,
                 i == queenPlaceholder ? kPlaceholderName : sample.queenNames.at(i));
    }
    QCOMPARE(model.playDate.year, Sample::s16(sample.bytes, 58));
    // The last record is the most telling: it starts 99 * 5 = 495 bytes behind the base, so an
    // error in the record size adds up there.
    QCOMPARE(model.standby[99].appearanceYear,
             Sample::s16(sample.bytes, standbyPos(sample.layout, 99) + 2));

    QByteArray bytes = sample.bytes;
    FieldWriter writer(bytes);
    QVERIFY(RunStoreSteps(writer, profile, model, WriteTargets::all()).none());
    QVERIFY(writer.ok());
    // The sizes are compared first, so the loop below can index both arrays, and a store that
    // lengthens the file is noticed.
    QCOMPARE(bytes.size(), sample.bytes.size());
    for (qint64 i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != sample.bytes[i]) {
            QFAIL(qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        }
    }
}

void TestStoreMask::eachTargetChangesOnlyItsFields_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<WriteTarget>("target");
    for (Sample::Edition edition : {Sample::Edition::Plain, Sample::Edition::Pk}) {
        // The rows come from the store order itself. A target added there is tested without
        // further work here, but it needs its cases in change(), allowedBytes() and targetName().
        for (WriteTarget target : kStoreOrder) {
            QTest::addRow("%s %s", edition == Sample::Edition::Pk ? "pk" : "plain",
                          targetName(target))
                << edition << target;
        }
    }
}

void TestStoreMask::eachTargetChangesOnlyItsFields()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(WriteTarget, target);
    const Sample::SampleFile sample = Sample::makeSample(edition, 3);
    const EditionProfile profile = profileOf(sample.layout);
    ScenarioModel model;
    QVERIFY(ReadScenario(sample.bytes, profile, model));

    Expected expected(sample.bytes);
    change(sample, target, model, expected);
    // The helpers can fail a comparison without ending this function; going on would add
    // misleading errors from a half-changed model.
    if (QTest::currentTestFailed()) {
        return;
    }
    // If a change left its bytes as they were, a store that never wrote that field would pass the
    // comparison below. Such a change is reported as a fault of the test data.
    QVERIFY2(expected.unchanged().isEmpty(),
             qPrintable(QStringLiteral("changes that alter nothing at ") +
                        expected.unchanged().join(QStringLiteral(", "))));

    QByteArray bytes = sample.bytes;
    FieldWriter writer(bytes);
    WriteTargets targets;
    // Only one target is set although the model may differ elsewhere, so the run also shows that
    // the steps of the other targets stay out.
    targets.set(target);
    QVERIFY(RunStoreSteps(writer, profile, model, targets).none());
    QVERIFY(writer.ok());

    const Mask mask = allowedBytes(sample.layout, target, model);
    for (qint64 i = 0; i < bytes.size(); ++i) {
        // This check looks at the places alone, the next one at the values. As both must hold, the
        // mask also guards against an expected value put at a wrong offset.
        if (bytes[i] != sample.bytes[i] && !mask.allows(i)) {
            QFAIL(qPrintable(QStringLiteral("byte %1 outside the table's fields changed").arg(i)));
        }
    }
    for (qint64 i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != expected.bytes()[i]) {
            QFAIL(qPrintable(QStringLiteral("byte %1 is %2, expected %3")
                                 .arg(i)
                                 .arg(quint8(bytes[i]), 2, 16, QLatin1Char('0'))
                                 .arg(quint8(expected.bytes()[i]), 2, 16, QLatin1Char('0'))));
        }
    }
}

namespace {

// Where record 1 of a named table has its name field, and the field's width.
struct NameSpot
{
    // A width of 0 means that the table has no name field to test.
    qint64 pos = 0;
    int width = 0;
};

// The widths are those of the field in the file, not the limits for a rename: a region's field is
// 16 bytes wide, while a renamed region uses 15 at most.
NameSpot nameSpot(const Sample::Layout &l, TableId table)
{
    switch (table) {
    case TableId::Regions:
        return {regionPos(l, 1), 16};
    case TableId::TroopTypes:
        return {troopPos(l, 1), 16};
    case TableId::Countries:
        return {countryPos(l, 1), 20};
    case TableId::Cities:
        return {cityPos(l, 1), 20};
    case TableId::Generals:
        return {generalPos(l, 1), 16};
    case TableId::Queens:
        return {queenPos(l, 1), 16};
    case TableId::ItemNames:
    case TableId::Standby:
        break;
    }
    return {};
}

// The name of record 1, or none for a table whose records have no name.
QString *nameOf(ScenarioModel &m, TableId table)
{
    switch (table) {
    case TableId::Regions:
        return &m.regions[1].name;
    case TableId::TroopTypes:
        return &m.troopTypes[1].name;
    case TableId::Countries:
        return &m.countries[1].name;
    case TableId::Cities:
        return &m.cities[1].name;
    case TableId::Generals:
        return &m.generals[1].name;
    case TableId::Queens:
        return &m.queens[1].name;
    case TableId::ItemNames:
    case TableId::Standby:
        break;
    }
    return nullptr;
}

} // namespace

void TestStoreMask::unrenamedNamesKeepTheirBytes_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<TableId>("table");
    QTest::addColumn<QByteArray>("name");
    // Empty leaves the name alone, "same" assigns an equal text, and anything else is the new name
    // itself.
    QTest::addColumn<QString>("renaming");

    // Name bytes that do not come back from decoding and encoding: an
    // NEC-selected IBM extension (encoded back as FA 5C), an NEC special
    // character (87 90, whose text Windows encodes as 81 E0), a lead byte
    // without its trail, a pair the converter refuses, and a name filling its
    // whole field (filled up to the width below, no 0 byte behind it).
    const QList<std::pair<const char *, QByteArray>> names = {
        {"ED 40", QByteArray::fromHex("41ED4042")},
        {"87 90", QByteArray::fromHex("8790")},
        {"lone lead byte", QByteArray::fromHex("414281")},
        {"refused pair", QByteArray::fromHex("85404142")},
        {"fills its field", QByteArray()},
    };
    const QList<std::pair<const char *, TableId>> tables = {
        {"regions", TableId::Regions},     {"troop types", TableId::TroopTypes},
        {"countries", TableId::Countries}, {"cities", TableId::Cities},
        {"generals", TableId::Generals},   {"queens", TableId::Queens},
    };
    // Two editions, six tables and eleven rows for each pair, five names in two ways and one real
    // rename, make 132 rows.
    for (Sample::Edition edition : {Sample::Edition::Plain, Sample::Edition::Pk}) {
        const char *e = edition == Sample::Edition::Pk ? "pk" : "plain";
        for (const auto &[tableName, table] : tables) {
            for (const auto &[nameCase, name] : names) {
                // Unchanged, and renamed to a fresh copy of the same text.
                QTest::addRow("%s %s %s", e, tableName, nameCase)
                    << edition << table << name << QString();
                QTest::addRow("%s %s %s, renamed to the same text", e, tableName, nameCase)
                    << edition << table << name << QStringLiteral("same");
            }
            // The counterpart to the rows above: once the text really differs, the old bytes must
            // give way to the encoded new name.
            QTest::addRow("%s %s ED 40 renamed", e, tableName)
                << edition << table << QByteArray::fromHex("41ED4042") << QStringLiteral("XY");
        }
    }
}

void TestStoreMask::unrenamedNamesKeepTheirBytes()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(TableId, table);
    QFETCH(QByteArray, name);
    QFETCH(QString, renaming);

    Sample::SampleFile sample = Sample::makeSample(edition, 5);
    const NameSpot spot = nameSpot(sample.layout, table);
    QVERIFY(spot.width > 0);
    if (name.isEmpty()) {
        // Every byte of the field holds a character; the byte behind it is
        // the filler, or the next field.
        name = QByteArray(spot.width, 'A');
        // As many bytes are put in as are taken out, here and in the other branch, so nothing
        // behind the name moves and the layout's positions stay valid.
        sample.bytes.replace(spot.pos, spot.width, name);
    } else {
        sample.bytes.replace(spot.pos, name.size() + 1, name + QByteArray(1, '\0'));
    }
    const EditionProfile profile = profileOf(sample.layout);
    ScenarioModel model;
    QVERIFY(ReadScenario(sample.bytes, profile, model));
    QString *const named = nameOf(model, table);
    QVERIFY(named);
    const QString loaded = *named;
    // An empty name would leave a city, general or queen out of the store, and the bytes would
    // then stay the same for the wrong reason.
    QVERIFY(!loaded.isEmpty());

    QByteArray expected = sample.bytes;
    if (renaming == QLatin1String("same")) {
        // A text equal to the loaded one, but not the same string object.
        *named = QString(loaded.constData(), loaded.size());
    } else if (!renaming.isEmpty()) {
        *named = renaming;
        // Only a real rename changes the expected bytes; in the other rows the file must come back
        // exactly as it was patched.
        Sample::putName(expected, spot.pos, renaming);
    }

    QByteArray bytes = sample.bytes;
    FieldWriter writer(bytes);
    // All targets are stored, not just the one with the patched name, so the comparison covers the
    // whole file.
    QVERIFY(RunStoreSteps(writer, profile, model, WriteTargets::all()).none());
    QVERIFY(writer.ok());
    for (qint64 i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != expected[i]) {
            QFAIL(qPrintable(QStringLiteral("byte %1 (name field +%2) is %3, expected %4")
                                 .arg(i)
                                 .arg(i - spot.pos)
                                 .arg(quint8(bytes[i]), 2, 16, QLatin1Char('0'))
                                 .arg(quint8(expected[i]), 2, 16, QLatin1Char('0'))));
        }
    }
}

// Runs the tests without creating an application object, so no test in this class may rely on one
// or on its event loop.
QTEST_APPLESS_MAIN(TestStoreMask)
#include "tst_storemask.moc"
