/*
 * Probes the field rules from two sides, each with its own data table. IsAllowedValue is asked
 * about single values at and just past the edges of ranges, code lists and lists taken from a
 * scenario, while RuleOf supplies the bit layout of fields that share a byte. The scenario is
 * built afresh for each row with a name in slot 0 of cities and countries, so slot 1 stands for a
 * valid index that is still refused.
 */
#include "userfile/ScenarioModel.h"
#include "userfile/tables/FieldRules.h"

#include <QTest>

using namespace vz4;

// The rules of the fields that the pages, the exports and vz4cli all follow.
class TestFieldRules : public QObject
{
    Q_OBJECT

private slots:
    void allowedValues_data();
    void allowedValues();
    void packedPartsTileTheirBytes_data();
    void packedPartsTileTheirBytes();
};

// Qt Test carries column values in a QVariant, so the enum needs this declaration, at global scope
// and before the first addColumn.
Q_DECLARE_METATYPE(FieldId)

void TestFieldRules::allowedValues_data()
{
    QTest::addColumn<FieldId>("field");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("allowed");

    // Ranges and their bounds.
    QTest::newRow("king 499") << FieldId::CountryKing << qint64(499) << true;
    QTest::newRow("king 600") << FieldId::CountryKing << qint64(600) << false;
    QTest::newRow("father -1") << FieldId::GeneralFather << qint64(-1) << false;
    QTest::newRow("play year 1600") << FieldId::PlayYear << qint64(1600) << false;
    QTest::newRow("attack count 0") << FieldId::TroopAttackCount << qint64(0) << false;
    QTest::newRow("attack count 3") << FieldId::TroopAttackCount << qint64(3) << false;
    QTest::newRow("owned city 80, none") << FieldId::CountryOwnedCity << qint64(80) << true;
    QTest::newRow("owned city 255") << FieldId::CountryOwnedCity << qint64(255) << false;
    QTest::newRow("money 50000") << FieldId::CityMoney << qint64(50000) << true;
    QTest::newRow("money 50001") << FieldId::CityMoney << qint64(50001) << false;
    // Fixed code lists and bits.
    QTest::newRow("season 5") << FieldId::PlaySeason << qint64(5) << true;
    QTest::newRow("season 6") << FieldId::PlaySeason << qint64(6) << false;
    // The same code 7 is refused for a city and accepted for a region on the next row, so the two
    // fields cannot share one rule.
    QTest::newRow("city sphere 7") << FieldId::CityCultureSphere << qint64(7) << false;
    QTest::newRow("region sphere 7") << FieldId::RegionCultureSphere << qint64(7) << true;
    QTest::newRow("skill 2") << FieldId::GeneralSkill << qint64(2) << false;
    QTest::newRow("lifespan 15") << FieldId::GeneralLifespan << qint64(15) << true;
    // Lists from the file: city 0 and country 0 have names, city 1 and country 1 none.
    QTest::newRow("location named") << FieldId::GeneralLocation << qint64(0) << true;
    QTest::newRow("location unnamed") << FieldId::GeneralLocation << qint64(1) << false;
    QTest::newRow("location none") << FieldId::GeneralLocation << qint64(80) << true;
    QTest::newRow("location 81") << FieldId::GeneralLocation << qint64(81) << false;
    QTest::newRow("owner named") << FieldId::CityOwner << qint64(0) << true;
    QTest::newRow("owner unnamed") << FieldId::CityOwner << qint64(1) << false;
    // 80 stands for none in a location or a play country, but a city owner has no such value, so
    // one check for all three fields would be wrong.
    QTest::newRow("owner 80 is no none") << FieldId::CityOwner << qint64(80) << false;
    QTest::newRow("play country none") << FieldId::PlayCountry << qint64(80) << true;
    QTest::newRow("play country unnamed") << FieldId::PlayCountry << qint64(1) << false;
    QTest::newRow("play country -1") << FieldId::PlayCountry << qint64(-1) << false;
}

void TestFieldRules::allowedValues()
{
    QFETCH(FieldId, field);
    QFETCH(qint64, value);
    QFETCH(bool, allowed);
    ScenarioModel model;
    model.cities[0].name = QStringLiteral("ローマ");
    model.countries[0].name = QStringLiteral("ローマ");
    QCOMPARE(IsAllowedValue(field, model, value), allowed);
}

void TestFieldRules::packedPartsTileTheirBytes_data()
{
    QTest::addColumn<QList<FieldId>>("parts");
    QTest::newRow("traits1") << QList<FieldId>{FieldId::GeneralDuty, FieldId::GeneralLifespan,
                                               FieldId::GeneralRank};
    QTest::newRow("traits2") << QList<FieldId>{FieldId::GeneralMorality, FieldId::GeneralSonInLaw,
                                               FieldId::GeneralTone, FieldId::GeneralAmbition};
}

void TestFieldRules::packedPartsTileTheirBytes()
{
    // The parts of one byte neither overlap nor leave a bit out, and each
    // part's codes fit its bits.
    QFETCH(QList<FieldId>, parts);
    // Collects the bits claimed so far.
    int covered = 0;
    for (const FieldId id : parts) {
        const FieldRule &rule = RuleOf(id);
        QCOMPARE(rule.commit, FieldCommit::Packed);
        // Must come before the bits are added below, or each part would collide with itself.
        QCOMPARE(covered & rule.part.mask(), 0);
        covered |= rule.part.mask();
        // A part three bits wide holds at most (1 << 3) - 1 = 7; a larger code would spill into
        // its neighbour.
        QVERIFY(rule.max <= (1 << rule.part.width) - 1);
    }
    // A bit claimed by no part leaves a gap, such as 0x7F when bit 7 is missing.
    QCOMPARE(covered, 0xFF);
}

QTEST_MAIN(TestFieldRules)
#include "tst_fieldrules.moc"
