// The one list of the model's parts: what the window's messages call each
// write target, and the copy of one record that "この記録を元に戻す" makes.

#include "userfile/RecordCopy.h"
#include "userfile/ScenarioModel.h"
#include "userfile/TableRegistry.h"

#include <QTest>

using namespace vz4;

// Qt Test calls a slot ending in _data first and then runs the test of the same name once for each
// row it made. The first test holds the registry against texts written out by hand. The second
// takes its rows from the registry itself, so a part added there with a write target gets a copy
// test without a new row here, provided valueOf knows the target.
class TestTableRegistry : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetHasItsName_data();
    void everyTargetHasItsName();
    void copyTakesOneRecord_data();
    void copyTakesOneRecord();
};

// The expected texts are spelled out instead of being taken from the registry, so a changed
// caption or key fails until its row here is changed as well.
void TestTableRegistry::everyTargetHasItsName_data()
{
    QTest::addColumn<WriteTarget>("target");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << WriteTarget::Cities << QStringLiteral("都市") << QStringLiteral("cities");
    QTest::newRow("1") << WriteTarget::Generals << QStringLiteral("武将")
                       << QStringLiteral("generals");
    QTest::newRow("2") << WriteTarget::Queens << QStringLiteral("后") << QStringLiteral("queens");
    QTest::newRow("3") << WriteTarget::PlayCountries << QStringLiteral("プレイ国")
                       << QStringLiteral("playCountries");
    QTest::newRow("4") << WriteTarget::PlayDate << QStringLiteral("プレイ年月")
                       << QStringLiteral("playDate");
    QTest::newRow("5") << WriteTarget::Countries << QStringLiteral("国")
                       << QStringLiteral("countries");
    QTest::newRow("6") << WriteTarget::Regions << QStringLiteral("文化圏")
                       << QStringLiteral("regions");
    QTest::newRow("7") << WriteTarget::TroopTypes << QStringLiteral("兵科")
                       << QStringLiteral("troopTypes");
    QTest::newRow("8") << WriteTarget::Standby << QStringLiteral("待機武将")
                       << QStringLiteral("standby");
}

void TestTableRegistry::everyTargetHasItsName()
{
    QFETCH(WriteTarget, target);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    const TablePart &part = TablePartOf(target);
    // A part can be without a write target, which is why copyTakesOneRecord_data tests for one
    // first; an empty target would not equal the one asked for.
    QVERIFY(part.target == target);
    // Captions are Japanese and need UTF-8 decoding; the keys are plain ASCII, for which Latin-1
    // is enough.
    QCOMPARE(QString::fromUtf8(part.caption), caption);
    QCOMPARE(QString::fromLatin1(part.key), key);
    QVERIFY(part.store != nullptr);
    // A part that lies in a table is the part of that table.
    if (part.table) {
        // The addresses are compared, so the lookup by table must lead to the very same registry
        // entry and not to another one with equal contents.
        QCOMPARE(&TablePartOf(*part.table), &part);
    }
}

namespace {
// A model whose records differ from those of a model filled with another seed.
ScenarioModel filled(int seed)
{
    ScenarioModel m;
    for (size_t i = 0; i < m.regions.size(); ++i) {
        m.regions[i].cultureSphere = quint8(seed + i);
    }
    for (size_t i = 0; i < m.troopTypes.size(); ++i) {
        m.troopTypes[i].attack = quint8(seed + i);
    }
    for (size_t i = 0; i < m.countries.size(); ++i) {
        m.countries[i].kingNo = qint16(seed + i);
    }
    for (size_t i = 0; i < m.cities.size(); ++i) {
        m.cities[i].money = qint32(seed + i);
    }
    for (size_t i = 0; i < m.generals.size(); ++i) {
        // Byte fields wrap at 256: general 200 gets 300 - 256 = 44 from seed 100 and 201 from seed
        // 1. Seeds less than 256 apart still give different values for the same record.
        m.generals[i].politics = quint8(seed + i);
    }
    for (size_t i = 0; i < m.standby.size(); ++i) {
        m.standby[i].appearanceYear = qint16(seed + i);
    }
    for (size_t i = 0; i < m.queens.size(); ++i) {
        m.queens[i].marriageYear = qint16(seed + i);
    }
    m.playDate.year = qint16(seed);
    for (size_t j = 0; j < m.playCountries.codes.size(); ++j) {
        m.playCountries[j] = quint8(seed + j);
    }
    return m;
}

// One number of record r of the part the target stores (the play parts: of their one record).
int valueOf(const ScenarioModel &m, WriteTarget target, int r)
{
    // Without a default branch a compiler can warn when a new target has no case. The -1 at the
    // end matches no value that seeds 1 and 100 produce.
    switch (target) {
    case WriteTarget::Cities:
        return m.cities[size_t(r)].money;
    case WriteTarget::Generals:
        return m.generals[size_t(r)].politics;
    case WriteTarget::Queens:
        return m.queens[size_t(r)].marriageYear;
    case WriteTarget::PlayCountries:
        // The index r plays no part here. Slot 7 is the last code, 107 from seed 100 and 8 from
        // seed 1, so a copy that stopped short of the end would show.
        return m.playCountries[7];
    case WriteTarget::PlayDate:
        return m.playDate.year;
    case WriteTarget::Countries:
        return m.countries[size_t(r)].kingNo;
    case WriteTarget::Regions:
        return m.regions[size_t(r)].cultureSphere;
    case WriteTarget::TroopTypes:
        return m.troopTypes[size_t(r)].attack;
    case WriteTarget::Standby:
        return m.standby[size_t(r)].appearanceYear;
    }
    return -1;
}
} // namespace

void TestTableRegistry::copyTakesOneRecord_data()
{
    QTest::addColumn<WriteTarget>("target");
    QTest::addColumn<int>("records");
    for (const TablePart &part : kTableParts) {
        if (part.target) {
            // The model's arrays: 24 troop-type slots in either edition.
            const int records = part.target == WriteTarget::TroopTypes ? Layout::kTroopTypeSlots
                                                                       : part.records(Edition::Pk);
            // The part's key names the row, so a failure tells which part was copied wrongly.
            QTest::newRow(part.key) << *part.target << records;
        }
    }
}

void TestTableRegistry::copyTakesOneRecord()
{
    QFETCH(WriteTarget, target);
    QFETCH(int, records);
    const ScenarioModel from = filled(100);
    const ScenarioModel untouched = filled(1);
    // The last record is copied because it is the highest index CopyRecord must still accept.
    const int last = records - 1;

    ScenarioModel to = untouched;
    CopyRecord(target, last, from, to);
    QCOMPARE(valueOf(to, target, last), valueOf(from, target, last));
    // A part with a single record has no neighbour to compare: record 0 is the copied one.
    if (records > 1) {
        QCOMPARE(valueOf(to, target, 0), valueOf(untouched, target, 0));
        QCOMPARE(valueOf(to, target, last - 1), valueOf(untouched, target, last - 1));

        // A record the table does not have copies nothing.
        ScenarioModel outside = untouched;
        // The count is the first index past the end, and -1 lies before the start. Both calls work
        // on the same model, so the checks below cover the two together.
        CopyRecord(target, records, from, outside);
        CopyRecord(target, -1, from, outside);
        for (int r : {0, last}) {
            QCOMPARE(valueOf(outside, target, r), valueOf(untouched, target, r));
        }
    }
}

QTEST_GUILESS_MAIN(TestTableRegistry)
#include "tst_tableregistry.moc"
