// What the bytes of a user file say about its edition: the samples of both
// editions show their own, files cut short or without tables show none, and
// the decision needs three quarters of the troop types.

#include "helper_files.h"
#include "support/core/SampleUserFile.h"
#include "userfile/EditionEvidence.h"
#include "userfile/TableLayout.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>

using namespace vz4;

using namespace TestFiles;

Q_DECLARE_METATYPE(std::optional<Edition>)

namespace {

Edition other(Edition edition)
{
    return edition == Edition::Pk ? Edition::Plain : Edition::Pk;
}

// Gives the first n troop types of the sample a movement of 0, which no troop
// type of the game has.
void spoilTroopTypes(Sample::SampleFile &sample, int n)
{
    const Sample::Layout &l = sample.layout;
    for (int t = 0; t < n; ++t) {
        Sample::putU8(sample.bytes,
                      l.troopBase + t * qint64(l.troopStride) + l.troopFieldsOffset + 3, 0);
    }
}

} // namespace

class TestEditionEvidence : public QObject
{
    Q_OBJECT

private slots:
    void samplesShowTheirEdition_data();
    void samplesShowTheirEdition();
    void filesWithoutTablesShowNone_data();
    void filesWithoutTablesShowNone();
    void threeQuartersDecide_data();
    void threeQuartersDecide();
};

void TestEditionEvidence::samplesShowTheirEdition_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<quint32>("seed");
    for (const Edition edition : {Edition::Plain, Edition::Pk}) {
        for (const quint32 seed : {1u, 2u, 77u, 4096u}) {
            QTest::addRow("%s seed %u", edition == Edition::Pk ? "PK" : "plain", seed)
                << edition << seed;
        }
    }
}

// Every troop type fits its own edition's layout; read with the other
// edition's, at most a quarter do (the records whose numbers happen to lie
// where the other layout looks).
void TestEditionEvidence::samplesShowTheirEdition()
{
    QFETCH(Edition, edition);
    QFETCH(quint32, seed);
    const Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition), seed);
    QCOMPARE(TroopTypesThatFit(sample.bytes, edition), Layout::troopTypeCount(edition));
    QVERIFY(4 * TroopTypesThatFit(sample.bytes, other(edition)) <=
            Layout::troopTypeCount(other(edition)));
    QCOMPARE(EditionOfContent(sample.bytes), std::optional<Edition>(edition));

    // The troop types' odd values that the pages show at a bound, in two records.
    Sample::SampleFile odd = sample;
    const Sample::Layout &l = odd.layout;
    Sample::putU8(odd.bytes, l.troopBase + l.troopFieldsOffset + 3, 0);             // movement
    Sample::putU8(odd.bytes, l.troopBase + l.troopStride + l.troopFieldsOffset, 8); // category
    QCOMPARE(EditionOfContent(odd.bytes), std::optional<Edition>(edition));
}

void TestEditionEvidence::filesWithoutTablesShowNone_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray plain = Sample::makeSample(Sample::Edition::Plain).bytes;
    const QByteArray pk = Sample::makeSample(Sample::Edition::Pk).bytes;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << plain.left(1);
    QTest::newRow("plain cut before the troop types") << plain.left(3946);
    QTest::newRow("PK cut before the troop types") << pk.left(3956);
    QTest::newRow("plain cut after troop type 10") << plain.left(3946 + 11 * 16);
    QTest::newRow("PK cut after troop type 10") << pk.left(3956 + 11 * 18);
    QTest::newRow("zeros") << QByteArray(960000, '\0');
    QTest::newRow("FF bytes") << QByteArray(960000, '\xFF');
    QByteArray noise(960000, Qt::Uninitialized);
    QRandomGenerator random(5);
    for (char &b : noise) {
        b = char(random.bounded(256));
    }
    QTest::newRow("random bytes") << noise;
}

void TestEditionEvidence::filesWithoutTablesShowNone()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(EditionOfContent(bytes), std::optional<Edition>());
}

void TestEditionEvidence::threeQuartersDecide_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("spoilt");
    QTest::addColumn<bool>("shown");
    // Plain: 18 of 23 troop types are three quarters, PK: 18 of 24.
    QTest::newRow("plain, 18 fit") << Edition::Plain << 5 << true;
    QTest::newRow("plain, 17 fit") << Edition::Plain << 6 << false;
    QTest::newRow("PK, 18 fit") << Edition::Pk << 6 << true;
    QTest::newRow("PK, 17 fit") << Edition::Pk << 7 << false;
}

void TestEditionEvidence::threeQuartersDecide()
{
    QFETCH(Edition, edition);
    QFETCH(int, spoilt);
    QFETCH(bool, shown);
    Sample::SampleFile sample = Sample::makeSample(sampleEdition(edition));
    spoilTroopTypes(sample, spoilt);
    QCOMPARE(TroopTypesThatFit(sample.bytes, edition), Layout::troopTypeCount(edition) - spoilt);
    QCOMPARE(EditionOfContent(sample.bytes),
             shown ? std::optional<Edition>(edition) : std::nullopt);
}

int main(int argc, char **argv)
{
    if (int code = 0; runAsChild(argc, argv, code)) {
        return code;
    }
    TestEditionEvidence test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_editionevidence.moc"
