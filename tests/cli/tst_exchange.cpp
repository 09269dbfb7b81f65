/*
 * Tests the exchange of user files as JSON and CSV: a sample is written to a temporary folder and
 * loaded, then exported or given a change set, and the plan, the stored bytes or the diff is
 * checked. PlanChanges and PlanCsvChanges turn a loaded file and a text into problems, changes,
 * write targets and an edited model; StorePlannedChanges then puts such a plan into the file on
 * disk. A LoadedUserFile keeps the bytes and model of its own load, so a test that stores must
 * read the path again to see the result.
 */
#include "helper_samples.h"
#include "shell/text/ChangeProblemText.h"
#include "shell/text/FileErrorText.h"
#include "userfile/ByteFields.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioIo.h"
#include "userfile/UserFileIo.h"
#include "userfile/exchange/ChangeSet.h"
#include "userfile/exchange/TableCatalogue.h"
#include "userfile/exchange/TableExport.h"
#include "userfile/exchange/UserFileDiff.h"

#include <QDir>
#include <QJsonDocument>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vz4;

// addColumn and QFETCH need Edition as a metatype. The macro specialises a Qt template and so has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Edition)

namespace {

// Set VZ_UPDATE_GOLDEN=1 to write the golden exports anew from the samples.
bool updatingGoldens()
{
    // A variable that is unset or holds no number reads as 0, so the goldens are compared unless
    // the value is 1.
    return qEnvironmentVariableIntValue("VZ_UPDATE_GOLDEN") == 1;
}

QString goldenPath(const QString &name)
{
    return QStringLiteral(VZ_TEST_AREA_DIR "/golden/") + name;
}

// The first line where two texts differ, for a failure message.
QString firstDifference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList e = expected.split(u'\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString al = a.value(i, QStringLiteral("<none>"));
        const QString el = e.value(i, QStringLiteral("<none>"));
        if (al != el) {
            // Both lines go in through one arg() call, so a "%3" inside the first is not taken for
            // a place to fill. The cut at 300 characters keeps a very long line from flooding the
            // message.
            return QStringLiteral("line %1\n  actual:   %2\n  expected: %3")
                .arg(i + 1)
                .arg(al.left(300), el.left(300));
        }
    }
    return {};
}

// a unless current already holds it, then b: a value that is a change.
qint64 other(qint64 current, qint64 a, qint64 b)
{
    // The result differs from current as long as a and b differ: other(100, 100, 99) gives 99 and
    // other(42, 100, 99) gives 100. The tests rely on this, because setting a value the file
    // already holds is no change and would leave its table out of the plan.
    return current == a ? b : a;
}

// The search includes from itself, so namedAfter(records, c + 1) finds the next named record
// behind c. A slot with the placeholder text is passed over although its name is not empty; -1
// means that no record is left.
template <typename Records> int namedAfter(const Records &records, int from)
{
    for (int i = from; i < int(records.size()); ++i) {
        if (!records[i].name.isEmpty() && records[i].name != kPlaceholderName) {
            return i;
        }
    }
    return -1;
}

QString quoted(const QString &text)
{
    // Uses the same ValueText that the read-back test applies to a stored value, so the text put
    // into the JSON and the text compared later have one form, quotation marks and escapes
    // included.
    return ValueText(FieldValue::of(text));
}

// One record of a change set: "no" and the given fields.
QString record(int no, const QList<std::pair<QString, QString>> &fields)
{
    QString out = QStringLiteral("{\"no\": %1").arg(no);
    for (const auto &[key, value] : fields) {
        // The value goes in as it stands and must already be JSON: a number from num(), a name
        // from quoted(), or true and false. record(3, {{"loyalty", "5"}}) gives {"no": 3,
        // "loyalty": 5}.
        out += QStringLiteral(", \"%1\": %2").arg(key, value);
    }
    return out + u'}';
}

QString num(qint64 n)
{
    return QString::number(n);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the rows for the slot of the same name without that ending, which then runs once for
// each row. The helper and the folder stand under plain private, so they are not taken for tests.
class TestExchange : public QObject
{
    Q_OBJECT

private:
    LoadedUserFile loadSample(Edition edition, const QString &baseName = QStringLiteral("User1"));

    // Lives as long as the test object, so all rows of all tests share the folder; it is deleted
    // with its contents at the end.
    QTemporaryDir m_dir;

private slots:
    void goldenExports_data();
    void goldenExports();
    void unchangedExportChangesNothing_data();
    void unchangedExportChangesNothing();
    void applyEqualsModelStore_data();
    void applyEqualsModelStore();
    void refusals_data();
    void refusals();
    void everyProblemIsListed();
    void acceptedEdges_data();
    void acceptedEdges();
    void diffListsStoredChanges();
    void tableNotFoundIsNeitherExportedNorChanged();
    void cityScaleFollowsDefence_data();
    void cityScaleFollowsDefence();
    void everyEditableFieldReadsBackAsSet_data();
    void everyEditableFieldReadsBackAsSet();
    void placeholderShowsTheRecordBeforeIt_data();
    void placeholderShowsTheRecordBeforeIt();
    void diffLeavesAnUnchangedPlaceholderOut();
    void csvGuardIsTakenOffExactly_data();
    void csvGuardIsTakenOffExactly();
    void csvRefusals_data();
    void csvRefusals();
    void exportComparedWithFile();
};

// Writes the sample anew on every call, so what an earlier row stored in a file of the same name
// does not reach the next one. Tests that need two copies side by side pass two base names.
LoadedUserFile TestExchange::loadSample(Edition edition, const QString &baseName)
{
    const QString path = WriteSampleFile(edition, m_dir.path(), baseName);
    const LoadOutcome load = ReadUserFile(path);
    if (!load.error.ok()) {
        // Only a warning: QVERIFY leaves a function with a plain return, which one that returns a
        // value cannot use. The caller's own checks have to fail the test.
        qWarning() << "sample did not load:" << path << FileErrorMessage(load.error);
    }
    return load.file;
}

void TestExchange::goldenExports_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("table"); // empty: every table, JSON
    QTest::addColumn<QString>("golden");

    // Qt Test turns a plain character literal into a QString here, which fits the two QString
    // columns. A QByteArray column needs its type spelled out, as in csvRefusals_data.
    QTest::newRow("plain json") << Edition::Plain << QString() << "sample-plain.json";
    QTest::newRow("pk json") << Edition::Pk << QString() << "sample-pk.json";
    QTest::newRow("plain cities csv") << Edition::Plain << "cities"
                                      << "sample-plain-cities.csv";
    QTest::newRow("pk generals csv") << Edition::Pk << "generals"
                                     << "sample-pk-generals.csv";
}

void TestExchange::goldenExports()
{
    QFETCH(Edition, edition);
    QFETCH(QString, table);
    QFETCH(QString, golden);
    const LoadedUserFile file = loadSample(edition);
    QVERIFY(!file.bytes.isEmpty());
    // A null entry stands for the JSON export of all tables, here and again at the end of the
    // test.
    const CatalogueTable *entry = table.isEmpty() ? nullptr : FindCatalogueTable(table);
    const QByteArray text = entry ? ExportTableCsv(file, *entry) : ExportTablesJson(file);

    // Has to come before the golden is read, as a new one does not exist yet. The row ends as
    // skipped, so a run that only writes goldens never counts as a passed comparison.
    if (updatingGoldens()) {
        QDir().mkpath(QFileInfo(goldenPath(golden)).path());
        QVERIFY(WriteWholeFile(goldenPath(golden), text));
        QSKIP("golden written");
    }
    const QByteArray expected = ReadWholeFile(goldenPath(golden));
    // ReadWholeFile returns an empty array for a file it cannot open, so emptiness is taken as a
    // golden that is not there.
    QVERIFY2(!expected.isEmpty(), qPrintable(goldenPath(golden) + " is missing"));
    // The bytes decide, so line endings and a byte order mark count as well. The conversion to
    // text serves only the message.
    if (text != expected) {
        QFAIL(qPrintable(firstDifference(QString::fromUtf8(text), QString::fromUtf8(expected))));
    }
    // A golden is written from the export itself and would preserve a syntax error just as
    // faithfully, so the JSON is also given to Qt's own parser.
    if (!entry) {
        QJsonParseError error{};
        QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
}

void TestExchange::unchangedExportChangesNothing_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("plain") << Edition::Plain;
    QTest::newRow("pk") << Edition::Pk;
}

// An export given back to the file it came from must pass as a change set and change nothing.
// Whatever the exporter writes therefore has to be accepted by PlanChanges with the value the file
// holds.
void TestExchange::unchangedExportChangesNothing()
{
    QFETCH(Edition, edition);
    const LoadedUserFile file = loadSample(edition);
    const ChangePlan plan = PlanChanges(file, ExportTablesJson(file));
    // Logged before the check, because QVERIFY ends the test at once and would only say that the
    // plan is not ok.
    for (const ChangeProblem &p : plan.problems) {
        qWarning() << ChangeProblemText(p);
    }
    QVERIFY(plan.ok());
    QVERIFY(plan.changes.isEmpty());
    // A target left set would have a table stored again although nothing in it changed.
    QVERIFY(plan.targets.none());
}

// The rows with true edit records in many tables at once. Those with false change one byte of one
// general, which lets the test name the exact position that may differ.
void TestExchange::applyEqualsModelStore_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<bool>("everyTable");
    QTest::newRow("plain, every table") << Edition::Plain << true;
    QTest::newRow("pk, every table") << Edition::Pk << true;
    QTest::newRow("plain, one general") << Edition::Plain << false;
    QTest::newRow("pk, one general") << Edition::Pk << false;
}

// Makes the same edits in two ways on two equal files: A gets them as a JSON change set, B as an
// edited model stored directly, and both files must end up byte for byte the same. Each edit
// therefore appears three times: in the model e, in the JSON text under records, and as a table in
// targets. An edit left out of one of them makes the test fail.
void TestExchange::applyEqualsModelStore()
{
    QFETCH(Edition, edition);
    QFETCH(bool, everyTable);
    const LoadedUserFile viaSet = loadSample(edition, QStringLiteral("A"));
    const LoadedUserFile viaModel = loadSample(edition, QStringLiteral("B"));
    // Equal results at the end prove something only if both files start out equal.
    QVERIFY(!viaSet.bytes.isEmpty() && viaSet.bytes == viaModel.bytes);
    const ScenarioModel &m = viaModel.model;
    ScenarioModel e = m; // the same edits, made on the model as the pages make them
    WriteTargets targets;
    QMap<QString, QStringList> records;

    // A general: abilities, the birth year under its band, bits of the skill
    // and trait bytes, combo codes.
    const int g = namedAfter(m.generals, 5);
    // gm keeps the loaded values and ge takes the edits, so a later step can still compare with
    // what the file held.
    const GeneralRecord &gm = m.generals[g];
    GeneralRecord &ge = e.generals[g];
    ge.loyalty = quint8(other(gm.loyalty, 100, 99));
    records[QStringLiteral("generals")] << record(g, {{"loyalty", num(ge.loyalty)}});
    targets.set(WriteTarget::Generals);

    if (everyTable) {
        const int birth = int(other(BirthYearShown(gm.birthYear), 1100, 1101));
        // The stored year may differ from the one shown. Subtracting the shown year and adding the
        // new one keeps that distance: a stored value 2000 above the shown one stays 2000 above
        // the new one. The JSON carries only the shown year, so the plan has to do the same.
        ge.birthYear = qint16(gm.birthYear - BirthYearShown(gm.birthYear) + birth);
        // Eight skills to a byte: skill[10] is bit 2 of the second byte, as 8 + 2 = 10, and 0x04
        // flips just that bit.
        ge.skills2 = quint8(gm.skills2 ^ 0x04);
        ge.traits1 = quint8(gm.traits1 ^ 0x80);
        const qint64 rank = other(gm.traits1 & 7, 5, 4);
        // Starts from ge, not gm, because bit 7 was flipped two lines above and gm would bring its
        // old state back. With 0x03 loaded, the flip gives 0x83, the new rank is 5, and the byte
        // becomes 0x85.
        ge.traits1 = quint8((ge.traits1 & ~7) | rank);
        const qint64 ambition = other(gm.traits2 & 3, 3, 2);
        // The ambition takes the low two bits; the mask keeps the other six as they were loaded.
        ge.traits2 = quint8((gm.traits2 & ~3) | ambition);
        // 80 is the code for an unknown location. If the general already has it, the first named
        // city is used, since the number of an unnamed city would be refused.
        ge.location = quint8(other(gm.location, 80, namedAfter(m.cities, 0)));
        ge.originRegion = quint8(other(gm.originRegion, 55, 54));
        // Replaces the short record added above instead of appending one: the same record number
        // twice in a table is refused. The loyalty is therefore listed again.
        records[QStringLiteral("generals")].last() =
            record(g, {{"loyalty", num(ge.loyalty)},
                       {"birthYear", num(birth)},
                       {"skill[10]", num((ge.skills2 >> 2) & 1)},
                       {"duty", (ge.traits1 & 0x80) ? "true" : "false"},
                       {"rank", num(rank)},
                       {"ambition", num(ambition)},
                       {"location", num(ge.location)},
                       {"originRegion", num(ge.originRegion)}});
        // The placeholder becomes a new general.
        const int ph = PlaceholderGeneral(m);
        // -1 would mean that there is no placeholder, and record 0 can never be one, since the
        // placeholder is a copy of the record before it.
        QVERIFY(ph > 0);
        // The name makes the placeholder a record that is stored. Its other fields come from the
        // copy of the general before it, and both ways must write them alike.
        e.generals[ph].name = QStringLiteral("新武将");
        e.generals[ph].politics = quint8(other(m.generals[ph].politics, 99, 98));
        records[QStringLiteral("generals")]
            << record(ph, {{"name", quoted(e.generals[ph].name)},
                           {"politics", num(e.generals[ph].politics)}});

        e.regions[3].name = QStringLiteral("新地域");
        e.regions[3].cultureSphere = quint8(other(m.regions[3].cultureSphere, 7, 6));
        records[QStringLiteral("regions")]
            << record(3, {{"name", quoted(e.regions[3].name)},
                          {"cultureSphere", num(e.regions[3].cultureSphere)}});
        targets.set(WriteTarget::Regions);

        TroopTypeRecord &t = e.troopTypes[0];
        // The longest name each edition has room for. Five double-byte characters and the
        // terminator take 11 bytes, and the plain edition's first field starts at +11; six take
        // 13, and the PK edition's starts at +13. One character more would run into the category.
        t.name =
            edition == Edition::Pk ? QStringLiteral("軽歩兵改良型") : QStringLiteral("軽歩兵改良");
        t.attack = quint8(other(t.attack, 200, 201));
        t.movement = quint8(other(t.movement, 16, 15));
        t.category = quint8(other(t.category, 7, 6));
        records[QStringLiteral("troopTypes")] << record(0, {{"name", quoted(t.name)},
                                                            {"attack", num(t.attack)},
                                                            {"movement", num(t.movement)},
                                                            {"category", num(t.category)}});
        targets.set(WriteTarget::TroopTypes);

        // Kept for later: the city's owner and a play country are set to c as well, and both must
        // be the number of a named country.
        const int c = namedAfter(m.countries, 1);
        CountryRecord &ce = e.countries[c];
        ce.name = QStringLiteral("新しい国");
        ce.kingNo = qint16(other(ce.kingNo, 499, 498));
        // Items are bits counted from the lowest bit of the first byte, so these two lines flip
        // item 0 and item 79: byte 9, bit 7, as 9 * 8 + 7 = 79. The JSON below reads the same two
        // bits back as 0 or 1.
        ce.items[0] ^= 0x01;
        ce.items[9] ^= 0x80;
        ce.ownedCities[5] = quint8(other(ce.ownedCities[5], 80, 0));
        records[QStringLiteral("countries")]
            << record(c, {{"name", quoted(ce.name)},
                          {"kingNo", num(ce.kingNo)},
                          {"item[0]", num(ce.items[0] & 1)},
                          {"item[79]", num(ce.items[9] >> 7)},
                          {"ownedCity[5]", num(ce.ownedCities[5])}});
        targets.set(WriteTarget::Countries);

        // A city: the scale follows the defence as on the page.
        const int k = namedAfter(m.cities, 2);
        CityRecord &ke = e.cities[k];
        ke.defence = qint16(other(ke.defence, 250, 350));
        // Set by hand in the model only. The JSON leaves the scale out, because it is a fixed
        // field that a change set may not name, so the plan has to derive it: 250 gives 2 and 350
        // gives 3.
        ke.scale = quint8(ke.defence / 100);
        ke.money = qint32(other(ke.money, 50000, 0));
        ke.cultureLevel[9] = quint8(other(ke.cultureLevel[9], 200, 0));
        // Bit 1 of the second byte, which is recruitable[9], as 8 + 1 = 9.
        ke.recruitable[1] ^= 0x02;
        ke.memberGeneral[74] = qint16(other(ke.memberGeneral[74], 0, 1));
        ke.cultureSphere = quint8(other(ke.cultureSphere, 6, 5));
        ke.ownerCountry = quint8(other(ke.ownerCountry, c, namedAfter(m.countries, c + 1)));
        records[QStringLiteral("cities")]
            << record(k, {{"defence", num(ke.defence)},
                          {"money", num(ke.money)},
                          {"cultureLevel[9]", num(ke.cultureLevel[9])},
                          {"recruitable[9]", num((ke.recruitable[1] >> 1) & 1)},
                          {"memberGeneral[74]", num(ke.memberGeneral[74])},
                          {"cultureSphere", num(ke.cultureSphere)},
                          {"ownerCountry", num(ke.ownerCountry)}});
        targets.set(WriteTarget::Cities);

        int s = 0;
        // Passes over entries whose number is no general from 0 to 499, such as the -1 of an empty
        // one.
        while (m.standby[s].generalNo < 0 || m.standby[s].generalNo >= 500) {
            ++s;
        }
        e.standby[s].appearanceYear = qint16(other(m.standby[s].appearanceYear, 1500, 1499));
        e.standby[s].appearanceCity = quint8(other(m.standby[s].appearanceCity, 0, 1));
        records[QStringLiteral("standby")]
            << record(s, {{"appearanceYear", num(e.standby[s].appearanceYear)},
                          {"appearanceCity", num(e.standby[s].appearanceCity)}});
        targets.set(WriteTarget::Standby);

        // A queen's child is made from the loaded byte's family, as the page's commit does.
        const int q = namedAfter(m.queens, 3);
        QueenRecord &qe = e.queens[q];
        // The opposite of what is shown now, so the edit is a change. Exactly one of the two boxes
        // is set, and the JSON says the same as 1 for a boy and 2 for the other box.
        const bool boy = !PregnancyShown(qe.pregnancy).boy;
        qe.pregnancy = PregnancyCommitted(qe.pregnancyLoaded, PregnancyBoxes{boy, !boy});
        qe.marriageYear = qint16(other(qe.marriageYear, 1200, 1201));
        qe.faceNo = quint8(other(qe.faceNo, 255, 254));
        const int qph = PlaceholderQueen(m);
        // Only the name is given; the other fields remain those copied from the queen before.
        e.queens[qph].name = QStringLiteral("新しい后");
        records[QStringLiteral("queens")] << record(q, {{"child", num(boy ? 1 : 2)},
                                                        {"marriageYear", num(qe.marriageYear)},
                                                        {"faceNo", num(qe.faceNo)}})
                                          << record(qph, {{"name", quoted(e.queens[qph].name)}});
        targets.set(WriteTarget::Queens);

        e.playDate.year = qint16(other(e.playDate.year, 1203, 1204));
        e.playDate.season = quint8(other(e.playDate.season, 5, 4));
        // The play date is a table with a single record, whose number is 0; the play countries
        // below are addressed the same way.
        records[QStringLiteral("playDate")]
            << record(0, {{"year", num(e.playDate.year)}, {"season", num(e.playDate.season)}});
        targets.set(WriteTarget::PlayDate);
        // In the PK edition the slot's copy is written as well.
        e.playCountries[2] = quint8(other(e.playCountries[2], c, namedAfter(m.countries, c + 1)));
        records[QStringLiteral("playCountries")]
            << record(0, {{"country[2]", num(e.playCountries[2])}});
        targets.set(WriteTarget::PlayCountries);
    }

    QStringList tables;
    // QMap walks its keys in alphabetical order, so the JSON names the tables in another order
    // than the edits above were made.
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        tables
            << QStringLiteral("\"%1\": [%2]").arg(it.key(), it.value().join(QStringLiteral(", ")));
    }
    const QString json =
        QStringLiteral("{\"tables\": {%1}}").arg(tables.join(QStringLiteral(", ")));

    const ChangePlan plan = PlanChanges(viaSet, json.toUtf8());
    for (const ChangeProblem &p : plan.problems) {
        qWarning() << ChangeProblemText(p);
    }
    QVERIFY(plan.ok());
    // The plan must find the tables to store by itself, and name no more than those that were
    // edited.
    QCOMPARE(plan.targets, targets);
    QVERIFY(StorePlannedChanges(viaSet, plan).error.ok());
    QVERIFY(StoreIntoUserFile(viaModel, e, targets).error.ok());

    const QByteArray applied = ReadWholeFile(viaSet.path);
    QCOMPARE(applied.size(), viaSet.bytes.size());
    // Without this, two stores that both wrote nothing would pass the comparison that follows.
    QVERIFY(applied != viaSet.bytes);
    QVERIFY(applied == ReadWholeFile(viaModel.path));

    if (!everyTable) {
        // The whole general table is stored, yet the one byte of the one
        // field changed is the only byte of the file that differs.
        const Sample::Layout layout = Sample::Layout::of(
            edition == Edition::Pk ? Sample::Edition::Pk : Sample::Edition::Plain);
        QList<qint64> differing;
        // One index serves both arrays, which is allowed because their sizes were found equal
        // above.
        for (qint64 i = 0; i < applied.size(); ++i) {
            if (applied[i] != viaSet.bytes[i]) {
                differing << i;
            }
        }
        // Loyalty lies 39 bytes into a general's record in both editions. The list holds one
        // position, so a second differing byte anywhere in the file fails the test, and first()
        // below has an element to return.
        QCOMPARE(differing,
                 QList<qint64>{layout.generalBase + qint64(g) * layout.generalStride + 39});
        QCOMPARE(quint8(applied[differing.first()]), ge.loyalty);
    }
}

// The rows are run on the plain sample, so the limits and field lists in the texts are those of
// the plain edition. Each change set has exactly one thing wrong with it, and the text must match
// to the letter, including the place it names.
void TestExchange::refusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("reason"); // the whole text of the one problem

    // {unnamedCity}, {unnamedCountry}, {placeholder} and {name1} (general 1's
    // name) stand for values of the loaded sample.
    QTest::newRow("malformed json")
        << "{\"tables\": {\"generals\": [{\"no\": 1,}]}}"
        << "JSON の書式が正しくありません（1 行 36 桁）: 「,」の後にオブジェクトがありません";
    QTest::newRow("not an object") << "[1, 2]"
                                   << "変更セットは JSON のオブジェクトでなければなりません";
    QTest::newRow("unknown key") << "{\"table\": {}}"
                                 << "不明なキー \"table\" です（使えるキー: \"format\", \"tool\", "
                                    "\"edition\", \"bases\", \"tables\"）";
    QTest::newRow("other edition") << "{\"edition\": \"pk\", \"tables\": {}}"
                                   << "変更セットは \"pk\" 版用ですが、ファイルは \"plain\" 版です";
    QTest::newRow("newer format")
        << "{\"format\": 2, \"tables\": {}}"
        << "形式 2 はこの vz4cli より新しい形式です（読めるのは形式 1 まで）";
    QTest::newRow("format as text")
        << "{\"format\": \"1\", \"tables\": {}}"
        << "format: \"1\" は整数ではありません（使える値: 1..1 の整数）";
    QTest::newRow("unknown table")
        << "{\"tables\": {\"heroes\": []}}"
        << "heroes: 不明な表です（表: regions, itemNames, troopTypes, countries, cities, generals, "
           "standby, queens, playDate, playCountries）";
    QTest::newRow("table not an array") << "{\"tables\": {\"cities\": {}}}"
                                        << "cities: レコードの配列でなければなりません";
    // A missing "no" and a wrong one read differently, and the wrong one is shown.
    QTest::newRow("record without no")
        << "{\"tables\": {\"generals\": [{\"loyalty\": 5}]}}"
        << "generals: レコードに \"no\"（レコード番号 0..499）がありません";
    QTest::newRow("record number too high")
        << "{\"tables\": {\"generals\": [{\"no\": 500, \"loyalty\": 5}]}}"
        << "generals: \"no\" の 500 はレコード番号（0..499 の整数）ではありません";
    QTest::newRow("record number as text")
        << "{\"tables\": {\"generals\": [{\"no\": \"3\", \"loyalty\": 5}]}}"
        << "generals: \"no\" の \"3\" はレコード番号（0..499 の整数）ではありません";
    QTest::newRow("record twice")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"loyalty\": 5}, {\"no\": 1, \"merit\": 5}]}}"
        << "generals 1: このレコードが二度あります";
    // The record number itself is within range; what counts is that a city without a name is not
    // listed on the page.
    QTest::newRow("unlisted record")
        << "{\"tables\": {\"cities\": [{\"no\": {unnamedCity}, \"money\": 5}]}}"
        << "cities {unnamedCity}: 画面の一覧にないレコードなので変更できません";
    QTest::newRow("unknown field lists the fields")
        << "{\"tables\": {\"playDate\": [{\"no\": 0, \"month\": 5}]}}"
        << "playDate 0 month: 不明なフィールドです（この表のフィールド: no, year, season）";
    // The plain edition has troop types 0 to 22 only, so the box is an unknown field there rather
    // than a fixed one. The same key is accepted for the PK edition in acceptedEdges_data. The
    // list of fields comes from the catalogue, so it need not be kept up to date here.
    QTest::newRow("plain has no troop type 23 box")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"recruitable[23]\": 1}]}}"
        << "cities 0 recruitable[23]: 不明なフィールドです（この表のフィールド: {cityFields}）";
    QTest::newRow("above range") << "{\"tables\": {\"generals\": [{\"no\": 1, \"loyalty\": 101}]}}"
                                 << "generals 1 loyalty: 101 は範囲 0..100 の外です";
    QTest::newRow("below range") << "{\"tables\": {\"troopTypes\": [{\"no\": 2, \"movement\": 0}]}}"
                                 << "troopTypes 2 movement: 0 は範囲 1..16 の外です";
    QTest::newRow("money above the page's 50000")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"money\": 60000}]}}"
        << "cities 0 money: 60000 は範囲 0..50000 の外です";
    QTest::newRow("birth year above 1500")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"birthYear\": 1501}]}}"
        << "generals 1 birthYear: 1501 は範囲 0..1500 の外です";
    QTest::newRow("fraction") << "{\"tables\": {\"generals\": [{\"no\": 1, \"loyalty\": 50.5}]}}"
                              << "generals 1 loyalty: 50.5 は整数ではありません（使える値: 0..100 "
                                 "の整数）";
    QTest::newRow("number as text")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"loyalty\": \"100\"}]}}"
        << "generals 1 loyalty: \"100\" は整数ではありません（使える値: 0..100 の整数）";
    QTest::newRow("code from the file's list as text")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"location\": null}]}}"
        << "generals 1 location: null は整数ではありません（使える値: 名前のある都市の番号か "
           "80（不明））";
    QTest::newRow("name as number") << "{\"tables\": {\"generals\": [{\"no\": 1, \"name\": 5}]}}"
                                    << "generals 1 name: 5 は文字列ではありません（名前は文字列で"
                                       "指定します）";
    QTest::newRow("fixed field")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"posX\": 1234}]}}"
        << "cities 0 posX: 画面に表示されるだけで変更できないフィールドです（指定された値: 1234）";
    // Naming the scale is refused because it is derived from the defence; the way to change it is
    // to set the defence.
    QTest::newRow("scale follows defence only")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"scale\": 3}]}}"
        << "cities 0 scale: 画面に表示されるだけで変更できないフィールドです（指定された値: 3）";
    QTest::newRow("item names are read only")
        << "{\"tables\": {\"itemNames\": [{\"no\": 0, \"name\": \"x\"}]}}"
        << "itemNames 0 name: 画面に表示されるだけで変更できないフィールドです（指定された値: "
           "\"x\"）";
    QTest::newRow("standby general is fixed")
        << "{\"tables\": {\"standby\": [{\"no\": 0, \"generalNo\": 7}]}}"
        << "standby 0 generalNo: 画面に表示されるだけで変更できないフィールドです（指定された値: "
           "7）";
    QTest::newRow("code the list lacks")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"cultureSphere\": 7}]}}"
        << "cities 0 cultureSphere: 7 はコード 0..6 のどれでもありません";
    // 6 would fit into the three bits that hold the rank, but the codes end at 5, so the list of
    // codes decides and not the width of the field.
    QTest::newRow("rank 6") << "{\"tables\": {\"generals\": [{\"no\": 1, \"rank\": 6}]}}"
                            << "generals 1 rank: 6 はコード 0..5 のどれでもありません";
    QTest::newRow("flag 2") << "{\"tables\": {\"generals\": [{\"no\": 1, \"skill[0]\": 2}]}}"
                            << "generals 1 skill[0]: 2 はコード 0..1 のどれでもありません";
    QTest::newRow("location of an unnamed city")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"location\": {unnamedCity}}]}}"
        << "generals 1 location: {unnamedCity} は名前のある都市の番号か 80（不明）ではありません";
    QTest::newRow("owner of an unnamed country")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"ownerCountry\": {unnamedCountry}}]}}"
        << "cities 0 ownerCountry: {unnamedCountry} は名前のある国の番号ではありません";
    // 80 is allowed here and means no country, so 81 is the first number beyond every allowed
    // value.
    QTest::newRow("play country 81")
        << "{\"tables\": {\"playCountries\": [{\"no\": 0, \"country[0]\": 81}]}}"
        << "playCountries 0 country[0]: 81 は80（なし）か名前のある国の番号ではありません";
    QTest::newRow("name too long")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"name\": \"一二三四五六七八九\"}]}}"
        << "generals 1 name: \"一二三四五六七八九\" は 8 文字より長い名前です";
    // The limit counts characters, not bytes: six letters take only six bytes, yet five characters
    // are the most the plain edition allows. The PK edition accepts this very name.
    QTest::newRow("plain troop type of 6")
        << "{\"tables\": {\"troopTypes\": [{\"no\": 1, \"name\": \"ABCDEF\"}]}}"
        << "troopTypes 1 name: \"ABCDEF\" は 5 文字より長い名前です";
    QTest::newRow("name with a space at the end")
        << "{\"tables\": {\"regions\": [{\"no\": 1, \"name\": \"華北 \"}]}}"
        << "regions 1 name: \"華北 \" は空白で始まるか終わっています（画面では空白を取り除きます）";
    // General 1 keeps its name here, which makes the name a duplicate. Two generals that swap
    // names in one change set are accepted, so the names are compared as they stand after all
    // changes.
    QTest::newRow("name taken")
        << "{\"tables\": {\"generals\": [{\"no\": 2, \"name\": \"{name1}\"}]}}"
        << "generals 2 name: \"{name1}\" はすでにレコード 1 の名前です";
    QTest::newRow("name taken by the placeholder")
        << "{\"tables\": {\"generals\": [{\"no\": 2, \"name\": \"＊＊未設定＊＊\"}]}}"
        << "generals 2 name: \"＊＊未設定＊＊\" は名前のないレコードを表す文字列なので書き込まれ"
           "ません";
    // Neither character exists in code page 932. Each would be written as a question mark, and the
    // message shows what a later load would read.
    QTest::newRow("name outside code page 932")
        << "{\"tables\": {\"queens\": [{\"no\": 1, \"name\": \"한국\"}]}}"
        << "queens 1 name: \"한국\" はコードページ 932（Shift-JIS）で書けません（読み戻すと "
           "\"??\" になります）";
    // This character can be encoded, but its bytes decode to U+FF5E. The name is refused because
    // it would not come back as it was given.
    QTest::newRow("wave dash, written as its full-width twin")
        << "{\"tables\": {\"queens\": [{\"no\": 1, \"name\": \"A\u301CB\"}]}}"
        << "queens 1 name: \"A\u301CB\" はコードページ 932（Shift-JIS）で書けません（読み戻すと "
           "\"A\uFF5EB\" になります）";
    // Control characters are refused before any other test of the name's bytes.
    QTest::newRow("name with a 0 character")
        << "{\"tables\": {\"queens\": [{\"no\": 1, \"name\": \"A\\u0000B\"}]}}"
        << "queens 1 name: \"A\\u0000B\" は制御文字（U+0000～U+001F、U+007F）を含むので名前に"
           "使えません";
    QTest::newRow("name with a line feed")
        << "{\"tables\": {\"regions\": [{\"no\": 1, \"name\": \"華\\n北\"}]}}"
        << "regions 1 name: \"華\\n北\" は制御文字（U+0000～U+001F、U+007F）を含むので名前に"
           "使えません";
    // The JSON escape becomes the character itself. It stands unescaped in the message, unlike the
    // line feed above, since JSON demands escapes only below U+0020.
    QTest::newRow("name with a delete character")
        << "{\"tables\": {\"cities\": [{\"no\": 0, \"name\": \"A\\u007f\"}]}}"
        << "cities 0 name: \"A\u007F\" は制御文字（U+0000～U+001F、U+007F）を含むので名前に"
           "使えません";
    // Only some tables refuse an empty name: a region accepts one, as acceptedEdges_data shows.
    QTest::newRow("empty city name")
        << "{\"tables\": {\"cities\": [{\"no\": 1, \"name\": \"\"}]}}"
        << "cities 1 name: 空の名前は書き込まれません（レコードはファイルの中で元の名前のままに"
           "なります）";
    QTest::newRow("placeholder without a name")
        << "{\"tables\": {\"generals\": [{\"no\": {placeholder}, \"loyalty\": 3}]}}"
        << "generals {placeholder}: 新しいレコードのためのプレースホルダーです。名前が付いたとき"
           "だけ書き込まれるので、同じ変更セットで名前を付けてください";
    QTest::newRow("placeholder mark not a flag")
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"placeholder\": 1}]}}"
        << "generals 1 placeholder: 1 は true でも false でもありません";
    // Every key once, at every level.
    QTest::newRow("tables twice")
        << "{\"tables\": {}, \"tables\": {\"regions\": [{\"no\": 0, \"name\": \"x\"}]}}"
        << "キー \"tables\" が最上位のオブジェクトに二度あります。どちらの値を使うか決められません";
    QTest::newRow("table twice")
        << "{\"tables\": {\"generals\": [], \"generals\": [{\"no\": 1, \"loyalty\": 5}]}}"
        << "キー \"generals\" が「tables」に二度あります。どちらの値を使うか決められません";
    // The escape stands for the letter e, so the keys are the same only once they are decoded. The
    // number in brackets in the message is the position in the array, 1, and not the record
    // number, 2.
    QTest::newRow("field twice, once escaped")
        << "{\"tables\": {\"generals\": [{\"no\": 1}, {\"no\": 2, \"merit\": 5, \"m\\u0065rit\": "
           "6}]}}"
        << "キー \"merit\" "
           "が「tables.generals[1]」に二度あります。どちらの値を使うか決められません";
}

void TestExchange::refusals()
{
    QFETCH(QString, json);
    QFETCH(QString, reason);
    const LoadedUserFile file = loadSample(Edition::Plain);
    const ScenarioModel &m = file.model;
    int unnamedCountry = 0;
    // Stops at the first country without a name, whose number no field may refer to.
    while (!m.countries[unnamedCountry].name.isEmpty()) {
        ++unnamedCountry;
    }
    // The values go into the JSON as they are, so the name of general 1 must contain nothing that
    // JSON would have to escape.
    const QMap<QString, QString> values = {
        {QStringLiteral("{unnamedCity}"), QString::number(FirstUnnamedCity(m))},
        {QStringLiteral("{unnamedCountry}"), QString::number(unnamedCountry)},
        {QStringLiteral("{placeholder}"), QString::number(PlaceholderGeneral(m))},
        {QStringLiteral("{name1}"), m.generals[1].name},
        {QStringLiteral("{cityFields}"),
         CatalogueFieldKeys(*FindCatalogueTable(u"cities"), Edition::Plain)},
    };
    // QFETCH makes copies local to this run, so filling them in leaves the row itself unchanged.
    // The reason gets the same values, as its text repeats them.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        json.replace(it.key(), it.value());
        reason.replace(it.key(), it.value());
    }
    // A -1 pasted into the JSON would cause a different problem from the one the row is about.
    QVERIFY(FirstUnnamedCity(m) >= 0 && PlaceholderGeneral(m) > 0);

    const ChangePlan plan = PlanChanges(file, json.toUtf8());
    QCOMPARE(plan.problems.size(), 1);
    QCOMPARE(ChangeProblemText(plan.problems.first()), reason);
    // A refused change set gives no changes and no targets, so nothing could be stored from it by
    // mistake.
    QVERIFY(plan.changes.isEmpty());
    QVERIFY(plan.targets.none());
}

void TestExchange::everyProblemIsListed()
{
    // Problems do not stop the check: each is reported, and good changes
    // beside them make no plan.
    const LoadedUserFile file = loadSample(Edition::Pk);
    // Only the merit is acceptable here. -1, 101 and 256 lie just outside their ranges, and the
    // colour is no field at all.
    const QByteArray json = R"({"tables": {
        "generals": [{"no": 1, "loyalty": 101, "merit": 7, "combat": -1}],
        "cities": [{"no": 0, "colour": 1}],
        "queens": [{"no": 1, "faceNo": 256}]}})";
    const ChangePlan plan = PlanChanges(file, json);
    QStringList places;
    for (const ChangeProblem &p : plan.problems) {
        // An unknown field has no value to show, so a word takes its place. Each of the other
        // lines ends with the refused number.
        places << QStringLiteral("%1 %2 %3 %4")
                      .arg(p.table)
                      .arg(p.record)
                      .arg(p.field)
                      .arg(p.kind == ChangeProblem::Kind::UnknownField ? QStringLiteral("unknown")
                                                                       : QString::number(p.value));
    }
    // Not the order of the JSON text, which puts the generals before the cities and the loyalty
    // before the combat. The problems must come in this order whatever the order of the input.
    QCOMPARE(places, QStringList({QStringLiteral("cities 0 colour unknown"),
                                  QStringLiteral("generals 1 combat -1"),
                                  QStringLiteral("generals 1 loyalty 101"),
                                  QStringLiteral("queens 1 faceNo 256")}));
    QVERIFY(plan.changes.isEmpty());
}

// Each expected line gives the table, the record number, the record's name, the field, and the old
// and new value. The name is the one before the change, so a renamed record is still listed under
// its former name.
void TestExchange::acceptedEdges_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("pk troop type of 6")
        << Edition::Pk << "{\"tables\": {\"troopTypes\": [{\"no\": 1, \"name\": \"ABCDEF\"}]}}"
        << QStringList{"troopTypes 1 \"重歩兵\" name: \"重歩兵\" -> \"ABCDEF\""};
    QTest::newRow("pk troop type 23 box")
        << Edition::Pk << "{\"tables\": {\"cities\": [{\"no\": 1, \"recruitable[23]\": {flip}}]}}"
        << QStringList{"cities 1 \"{city1}\" recruitable[23]: {was} -> {flip}"};
    // Taken one after the other, the first renaming would collide with the name general 2 still
    // has. The pair is valid only if the names are checked with all changes in place.
    QTest::newRow("two generals swap names")
        << Edition::Plain
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"name\": \"{name2}\"}, {\"no\": 2, \"name\": "
           "\"{name1}\"}]}}"
        << QStringList{"generals 1 \"{name1}\" name: \"{name1}\" -> \"{name2}\"",
                       "generals 2 \"{name2}\" name: \"{name2}\" -> \"{name1}\""};
    // Eight double-byte characters make 16 bytes, the longest name a general may have, and 0 is
    // the lowest loyalty. The name is listed first although the JSON gives the loyalty first.
    QTest::newRow("bounds and eight double-byte characters")
        << Edition::Plain
        << "{\"tables\": {\"generals\": [{\"no\": 1, \"loyalty\": 0, \"name\": "
           "\"一二三四五六七八\"}]}}"
        << QStringList{"generals 1 \"{name1}\" name: \"{name1}\" -> \"一二三四五六七八\"",
                       "generals 1 \"{name1}\" loyalty: {loyalty} -> 0"};
    QTest::newRow("empty region name while none is empty")
        << Edition::Plain << "{\"tables\": {\"regions\": [{\"no\": 1, \"name\": \"\"}]}}"
        << QStringList{"regions 1 \"華北\" name: \"華北\" -> \"\""};
    // The edition matches the file and is accepted. The made-up base for the cities causes no
    // problem, as positions in a file are not checked against it.
    QTest::newRow("same edition, bases not compared")
        << Edition::Plain
        << "{\"edition\": \"plain\", \"bases\": {\"cities\": 1}, \"tables\": {\"regions\": "
           "[{\"no\": 0, \"cultureSphere\": 3}]}}"
        << QStringList{"regions 0 \"{region0}\" cultureSphere: 0 -> 3"};
    // Keys that an export writes beside the values must not stand in the way: the tool is ignored,
    // and a placeholder mark of false on an ordinary record is no change.
    QTest::newRow("format and tool of an export")
        << Edition::Pk
        << "{\"format\": 1, \"tool\": \"vz4cli 0.1\", \"tables\": {\"generals\": "
           "[{\"no\": 1, \"placeholder\": false, \"merit\": 7}]}}"
        << QStringList{"generals 1 \"{name1}\" merit: {merit} -> 7"};
    // The character is encoded as a byte order mark at the start of the UTF-8 text, as some
    // editors write it, and must be skipped.
    QTest::newRow("byte order mark")
        << Edition::Plain
        << QString(QChar(0xFEFF)) + "{\"tables\": {\"playDate\": [{\"no\": 0, \"season\": 5}]}}"
        << QStringList{"playDate 0 season: 2 -> 5"};
}

void TestExchange::acceptedEdges()
{
    QFETCH(Edition, edition);
    QFETCH(QString, json);
    QFETCH(QStringList, changes);
    const LoadedUserFile file = loadSample(edition);
    const ScenarioModel &m = file.model;
    // recruitable[23] is bit 7 of the third byte, as 2 * 8 + 7 = 23. The row sets it to 1 - was,
    // the opposite of the loaded state, so it is a change whatever the sample holds.
    const int was = (m.cities[1].recruitable[2] >> 7) & 1;
    const QMap<QString, QString> values = {
        {QStringLiteral("{name1}"), m.generals[1].name},
        {QStringLiteral("{name2}"), m.generals[2].name},
        {QStringLiteral("{loyalty}"), QString::number(m.generals[1].loyalty)},
        {QStringLiteral("{merit}"), QString::number(m.generals[1].merit)},
        {QStringLiteral("{city1}"), m.cities[1].name},
        {QStringLiteral("{region0}"), m.regions[0].name},
        {QStringLiteral("{was}"), QString::number(was)},
        {QStringLiteral("{flip}"), QString::number(1 - was)},
    };
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        json.replace(it.key(), it.value());
        changes.replaceInStrings(it.key(), it.value());
    }
    const ChangePlan plan = PlanChanges(file, json.toUtf8());
    for (const ChangeProblem &p : plan.problems) {
        qWarning() << ChangeProblemText(p);
    }
    QVERIFY(plan.ok());
    QStringList texts;
    for (const FieldChange &c : plan.changes) {
        texts << c.text();
    }
    QCOMPARE(texts, changes);
}

// Before and After start as equal files. Only After is stored into, and the diff of the two must
// then list the same changes as the plan, in the same order.
void TestExchange::diffListsStoredChanges()
{
    // What apply lists is what the stored file differs in, and nothing more.
    const LoadedUserFile before = loadSample(Edition::Pk, QStringLiteral("Before"));
    const LoadedUserFile file = loadSample(Edition::Pk, QStringLiteral("After"));
    // Any difference already present would show up in the final list as well and be taken for a
    // stored change.
    QVERIFY(CompareUserFiles(before, file).isEmpty());
    // The defence also decides the scale, which is not named here; if the scale changes, both the
    // plan and the diff have to list it.
    const QByteArray json = R"({"tables": {
        "cities": [{"no": 1, "defence": 799, "money": 12345}],
        "generals": [{"no": 3, "name": "新名前", "sonInLaw": true}],
        "playCountries": [{"no": 0, "country[7]": 80}]}})";
    const ChangePlan plan = PlanChanges(file, json);
    QVERIFY(plan.ok());
    QVERIFY(plan.changes.size() >= 4);
    QVERIFY(StorePlannedChanges(file, plan).error.ok());
    // Read again from disk, because file still holds the state before the store.
    const LoadOutcome after = ReadUserFile(file.path);
    QVERIFY(after.error.ok());

    QStringList planned;
    for (const FieldChange &c : plan.changes) {
        planned << c.text();
    }
    QStringList found;
    for (const FieldChange &c : CompareUserFiles(before, after.file)) {
        found << c.text();
    }
    QCOMPARE(found, planned);
}

// A table whose place cannot be found must not keep the rest of the file from loading. It is
// marked invalid in the profile, exported as null, and refused as a whole when a change set names
// it.
void TestExchange::tableNotFoundIsNeitherExportedNorChanged()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    Sample::removeStandbyPattern(sample);
    const QString path = m_dir.filePath(QStringLiteral("NoStandby.vz"));
    QVERIFY(sample.writeTo(path));
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY(load.error.ok());
    QVERIFY(!load.file.profile.isValid(TableId::Standby));

    const QByteArray json = ExportTablesJson(load.file);
    // null and not an empty array, so a reader can tell a table that was not found from one
    // without records. The other tables are still exported.
    QVERIFY(json.contains("\"standby\": null"));
    QVERIFY(!json.contains("\"standby\": ["));
    QVERIFY(json.contains("\"generals\": ["));

    const ChangePlan plan =
        PlanChanges(load.file, R"({"tables": {"standby": [{"no": 0, "appearanceYear": 1}]}})");
    QCOMPARE(plan.problems.size(), 1);
    QCOMPARE(ChangeProblemText(plan.problems.first()),
             QStringLiteral("standby: この表はファイルの中に見つかりませんでした"));
}

void TestExchange::cityScaleFollowsDefence_data()
{
    QTest::addColumn<int>("defence");
    QTest::addColumn<int>("scale");
    // The scale is the defence in whole hundreds but never below 1: 99 would give 0 and is raised
    // to 1, 199 gives 1 and 200 gives 2.
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("99") << 99 << 1;
    QTest::newRow("199") << 199 << 1;
    QTest::newRow("200") << 200 << 2;
    QTest::newRow("250") << 250 << 2;
    QTest::newRow("800") << 800 << 8;
}

void TestExchange::cityScaleFollowsDefence()
{
    QFETCH(int, defence);
    QFETCH(int, scale);
    QCOMPARE(int(CityScaleForDefence(defence)), scale);
}

void TestExchange::everyEditableFieldReadsBackAsSet_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("high"); // every field to its highest value, else its lowest

    for (const Edition e : {Edition::Plain, Edition::Pk}) {
        for (const CatalogueTable &t : CatalogueTables()) {
            // A table without a write target is never stored, so it has no field that could read
            // back as set.
            if (!t.target) {
                continue;
            }
            for (const bool high : {false, true}) {
                QTest::addRow("%s %s %s", e == Edition::Pk ? "pk" : "plain", qPrintable(t.key),
                              high ? "high" : "low")
                    << e << t.key << high;
            }
        }
    }
}

void TestExchange::everyEditableFieldReadsBackAsSet()
{
    // Whatever a change set may set is what the file holds afterwards: each
    // field the catalogue changes is one the store writes and the load reads
    // back at the same place.
    QFETCH(Edition, edition);
    QFETCH(QString, table);
    QFETCH(bool, high);
    const LoadedUserFile file = loadSample(edition);
    const CatalogueTable &t = *FindCatalogueTable(table);
    const ScenarioModel &m = file.model;
    int r = 0;
    // Finds the first record that is listed and is not the placeholder. hasPlaceholder is asked
    // first, so the name field is looked up only in tables that have a placeholder; a table such
    // as standby has no name.
    while (!t.listed(m, r) ||
           (t.hasPlaceholder && t.field(edition, u"name")->get(m, r).text == kPlaceholderName)) {
        ++r;
    }
    QList<std::pair<QString, QString>> fields;
    for (const CatalogueField &f : t.fields(edition)) {
        switch (f.kind) {
        // A change set that sets a fixed field is refused, which would spoil the plan for all the
        // other fields.
        case FieldKind::Fixed:
            break;
        case FieldKind::Name:
            // One name of double-byte characters and one of a single byte, both short enough for
            // every table and neither equal to the placeholder text.
            fields.append({f.key, quoted(high ? QStringLiteral("ＡＢ") : QStringLiteral("Z"))});
            break;
        case FieldKind::Number:
        case FieldKind::Flag:
            fields.append({f.key, num(high ? f.max : f.min)});
            break;
        case FieldKind::Code:
            // Codes without a rule of their own form a plain range, so its ends will do.
            if (!f.allowed) {
                fields.append({f.key, num(high ? f.max : f.min)});
                break;
            }
            // The allowed codes depend on the loaded model, such as which cities have names, so
            // they are tried one by one: from 255 down for the high row, from 0 up for the low
            // one. The first code allowed is used; if there is none, the field is left out.
            for (int code = high ? 255 : 0; code >= 0 && code <= 255; code += high ? -1 : 1) {
                if (f.allowed(m, code)) {
                    fields.append({f.key, num(code)});
                    break;
                }
            }
            break;
        }
    }
    const QString json =
        QStringLiteral("{\"tables\": {\"%1\": [%2]}}").arg(t.key, record(r, fields));
    const ChangePlan plan = PlanChanges(file, json.toUtf8());
    for (const ChangeProblem &p : plan.problems) {
        qWarning() << ChangeProblemText(p);
    }
    QVERIFY(plan.ok());
    QVERIFY(!plan.changes.isEmpty());

    // The store runs on a copy in memory, so the file on disk is not touched. Reading back uses
    // the same profile and thus the same table positions.
    QByteArray bytes = file.bytes;
    FieldWriter writer(bytes);
    QVERIFY(RunStoreSteps(writer, file.profile, plan.model, plan.targets).none());
    QVERIFY(writer.ok());
    ScenarioModel back;
    QVERIFY(ReadScenario(bytes, file.profile, back));
    for (const auto &[key, value] : fields) {
        const FieldValue stored = t.field(edition, key)->get(back, r);
        QCOMPARE(ValueText(stored), value);
    }
    // The plan may hold changes the JSON did not name, such as a city's scale following its
    // defence. Those have to be stored and read back too.
    for (const FieldChange &c : plan.changes) {
        QCOMPARE(ValueText(t.field(edition, c.field)->get(back, r)), ValueText(c.after));
    }
}

void TestExchange::placeholderShowsTheRecordBeforeIt_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("generals") << "generals";
    QTest::newRow("queens") << "queens";
}

void TestExchange::placeholderShowsTheRecordBeforeIt()
{
    // The placeholder shows a copy of the record before it. An earlier
    // export given back, or one edit made to every record, gives it what an
    // export of the changed file would show: no change; a change of its own
    // is refused as before.
    QFETCH(QString, table);
    const CatalogueTable &t = *FindCatalogueTable(table);
    const LoadedUserFile file = loadSample(Edition::Plain);
    const int ph = table == QLatin1String("generals") ? PlaceholderGeneral(file.model)
                                                      : PlaceholderQueen(file.model);
    QVERIFY(ph > 0);
    QVERIFY(IsPlaceholderRecord(t, Edition::Plain, file.model, ph));
    const QString face = QStringLiteral("faceNo");
    const qint64 was = t.field(Edition::Plain, face)->get(file.model, ph - 1).number;
    // Confirms the starting point: before any change the placeholder shows the face of the record
    // before it.
    QCOMPARE(t.field(Edition::Plain, face)->get(file.model, ph).number, was);
    const qint64 now = other(was, 200, 201);
    // Builds a change set for the record before the placeholder and the placeholder itself. The
    // mark "placeholder": true is what an export writes for such a record.
    auto records = [&](qint64 before, qint64 placeholder) {
        return QStringLiteral("{\"tables\": {\"%1\": [%2, %3]}}")
            .arg(table, record(ph - 1, {{face, num(before)}}),
                 record(ph, {{"placeholder", "true"}, {face, num(placeholder)}}))
            .toUtf8();
    };
    // Every record given the same value.
    const ChangePlan bulk = PlanChanges(file, records(now, now));
    QVERIFY(bulk.ok());
    // Only the real record counts. The placeholder's new value is what it would show anyway once
    // the record before it has changed, so it is no change of its own.
    QCOMPARE(bulk.changes.size(), 1);
    QCOMPARE(bulk.changes.first().record, ph - 1);

    // The export of the file as loaded, given back to the file after that store.
    QVERIFY(StorePlannedChanges(file, bulk).error.ok());
    const LoadOutcome changed = ReadUserFile(file.path);
    QVERIFY(changed.error.ok());
    QCOMPARE(t.field(Edition::Plain, face)->get(changed.file.model, ph).number, now);
    // file still holds the old state, so its export gives the former value for both records. Going
    // back is again one change, to the record before the placeholder.
    const ChangePlan back = PlanChanges(changed.file, ExportTablesJson(file));
    QVERIFY(back.ok());
    QCOMPARE(back.changes.size(), 1);
    QCOMPARE(back.changes.first().record, ph - 1);
    QCOMPARE(back.changes.first().after.number, was);

    // The placeholder given a value of its own.
    const ChangePlan own = PlanChanges(changed.file, records(now, other(now, 5, 6)));
    // 5 or 6 is not the value of the record before, so this edit would be lost: a placeholder
    // without a name is not written. It is therefore refused.
    QCOMPARE(own.problems.size(), 1);
    QCOMPARE(own.problems.first().kind, ChangeProblem::Kind::PlaceholderUnnamed);
    QCOMPARE(own.problems.first().record, ph);
}

void TestExchange::diffLeavesAnUnchangedPlaceholderOut()
{
    const LoadedUserFile before = loadSample(Edition::Pk, QStringLiteral("Before"));
    const LoadedUserFile file = loadSample(Edition::Pk, QStringLiteral("After"));
    const int ph = PlaceholderGeneral(file.model);
    const qint64 merit = other(file.model.generals[ph - 1].merit, 1, 2);
    const ChangePlan plan = PlanChanges(file, QStringLiteral("{\"tables\": {\"generals\": [%1]}}")
                                                  .arg(record(ph - 1, {{"merit", num(merit)}}))
                                                  .toUtf8());
    QVERIFY(plan.ok());
    QVERIFY(StorePlannedChanges(file, plan).error.ok());
    const LoadOutcome after = ReadUserFile(file.path);
    QVERIFY(after.error.ok());
    // After the load the placeholder copies the changed record, yet its bytes are the same.
    QCOMPARE(qint64(after.file.model.generals[ph].merit), merit);
    // The diff must not go by the model alone, where the placeholder's merit has changed as well.
    const QList<FieldChange> found = CompareUserFiles(before, after.file);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().record, ph - 1);
    QCOMPARE(found.first().name, before.model.generals[ph - 1].name);

    // Once named, the former placeholder is compared, under its new name.
    const ChangePlan naming = PlanChanges(
        after.file, QStringLiteral("{\"tables\": {\"generals\": [{\"no\": %1, \"name\": "
                                   "\"新武将\"}]}}")
                        .arg(ph)
                        .toUtf8());
    QVERIFY(naming.ok());
    QVERIFY(StorePlannedChanges(after.file, naming).error.ok());
    const LoadOutcome named = ReadUserFile(file.path);
    QStringList fields;
    // Storing the new general also writes the fields it copied, so more fields than the name may
    // differ. Only the name is required among them.
    for (const FieldChange &c : CompareUserFiles(before, named.file)) {
        if (c.record == ph) {
            fields << c.field;
            // The slot had no name in the older file, so the change is listed under the one it has
            // now.
            QCOMPARE(c.name, QStringLiteral("新武将"));
        }
    }
    QVERIFY2(fields.contains(QStringLiteral("name")), qPrintable(fields.join(u' ')));
}

void TestExchange::csvGuardIsTakenOffExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "北条"
                           << "北条";
    QTest::newRow("=") << "=1+1"
                       << "'=1+1";
    QTest::newRow("+") << "+1+cmd"
                       << "'+1+cmd";
    QTest::newRow("-") << "-2+3"
                       << "'-2+3";
    QTest::newRow("@") << "@SUM(A1)"
                       << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("carriage return") << "\rx"
                                     << "'\rx";
    // An apostrophe at the start is guarded as well, though it is harmless itself. Otherwise the
    // cell '=x could come from the name =x or from the name '=x, and taking the guard off could
    // not tell them apart.
    QTest::newRow("apostrophe") << "'x"
                                << "''x";
    QTest::newRow("apostrophe and =") << "'=x"
                                      << "''=x";
    // Only the first character matters, as a spreadsheet takes a cell for a formula by its start.
    QTest::newRow("= inside") << "a=b"
                              << "a=b";
    QTest::newRow("apostrophe alone") << "'"
                                      << "''";
    QTest::newRow("empty") << ""
                           << "";
}

void TestExchange::csvGuardIsTakenOffExactly()
{
    QFETCH(QString, name);
    QFETCH(QString, cell);
    QCOMPARE(CsvGuarded(name), cell);
    // Together with the line above this shows that a name survives the way out and back unchanged.
    QCOMPARE(CsvUnguarded(cell), name);
}

void TestExchange::csvRefusals_data()
{
    QTest::addColumn<QString>("table"); // empty: recognised from the header
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reason");

    const QString badQuote = QStringLiteral("CSV の書式が正しくありません（2 行目）: 引用符が閉じて"
                                            "いないか、閉じた引用符の後にカンマがありません");
    QTest::newRow("quote not closed") << "regions" << QByteArray("no,name\n1,\"華北\n") << badQuote;
    QTest::newRow("text after a closing quote")
        << "regions" << QByteArray("no,name\r\n1,\"華\"北\r\n") << badQuote;
    QTest::newRow("a row short") << "regions" << QByteArray("no,name,cultureSphere\n1,華北\n")
                                 << "regions: 2 行目のセルは 2 個ですが、見出し行は 3 列です";
    QTest::newRow("a column twice")
        << "regions" << QByteArray("no,name,name\n1,a,b\n")
        << "キー \"name\" が見出し行に二度あります。どちらの値を使うか決められません";
    QTest::newRow("unknown column")
        << "regions" << QByteArray("no,colour\n1,3\n")
        << "regions colour: 不明なフィールドです（この表のフィールド: no, name, cultureSphere）";
    QTest::newRow("no header") << "regions" << QByteArray("\n\n") << "CSV に見出し行がありません";
    // Cities have a column of that name too, so these two columns fit more than one table and the
    // choice is left to the caller.
    QTest::newRow("table not told")
        << "" << QByteArray("no,cultureSphere\n1,1\n")
        << "見出し行（no,cultureSphere）の列をすべて持つ表が一つに決まりません。--table "
           "で表を指定して"
           "ください（表: regions, itemNames, troopTypes, countries, cities, generals, standby, "
           "queens, playDate, playCountries）";
    QTest::newRow("record number as text")
        << "regions" << QByteArray("no,cultureSphere\nx,1\n")
        << "regions: \"no\" の \"x\" はレコード番号（0..55 の整数）ではありません";
    // Inside quotes the comma belongs to the name and a doubled quote stands for one, so the cell
    // reads a,"bcdefghijk: 13 characters against a limit of 7. The message shows the quote escaped
    // as in JSON.
    QTest::newRow("a quoted name with a comma and a quote, too long")
        << "" << QByteArray("no,name,cultureSphere\n1,\"a,\"\"bcdefghijk\",1\n")
        << "regions 1 name: \"a,\\\"bcdefghijk\" は 7 文字より長い名前です";
}

void TestExchange::csvRefusals()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, csv);
    QFETCH(QString, reason);
    const LoadedUserFile file = loadSample(Edition::Plain);
    const ChangePlan plan =
        PlanCsvChanges(file, csv, table.isEmpty() ? nullptr : FindCatalogueTable(table));
    QCOMPARE(plan.problems.size(), 1);
    QCOMPARE(ChangeProblemText(plan.problems.first()), reason);
    QVERIFY(plan.targets.none());
}

void TestExchange::exportComparedWithFile()
{
    // An export against a file: the fields in which the file differs, from
    // the file's values to the export's, the page's rules aside.
    const LoadedUserFile before = loadSample(Edition::Plain, QStringLiteral("Before"));
    const LoadedUserFile file = loadSample(Edition::Plain, QStringLiteral("After"));
    const int c = FirstUnnamedCity(file.model);
    ScenarioModel changed = file.model;
    // Set in the model and not through a change set, which would refuse a city that is not listed.
    // This is the case that tells CompareWithExport from PlanChanges.
    changed.cities[c].name = QStringLiteral("新都市");
    changed.generals[3].loyalty = quint8(other(changed.generals[3].loyalty, 1, 2));
    WriteTargets targets;
    targets.set(WriteTarget::Cities);
    targets.set(WriteTarget::Generals);
    QVERIFY(StoreIntoUserFile(file, changed, targets).error.ok());
    const LoadOutcome after = ReadUserFile(file.path);
    QVERIFY(after.error.ok());

    // Goes from the values of before to those of the export, so it must list the same changes as a
    // direct comparison of the two files.
    const ChangePlan compared = CompareWithExport(before, ExportTablesJson(after.file));
    QVERIFY(compared.ok());
    QStringList found;
    for (const FieldChange &ch : compared.changes) {
        found << ch.text();
    }
    QStringList expected;
    for (const FieldChange &ch : CompareUserFiles(before, after.file)) {
        expected << ch.text();
    }
    QCOMPARE(found, expected);
    QVERIFY(found.join(u'\n').contains(QStringLiteral("name: \"\" -> \"新都市\"")));
    // The rules of the page do not apply to a comparison, but the shape of the JSON is still
    // checked: a table that is no array is a problem.
    QCOMPARE(CompareWithExport(before, "{\"tables\": {\"cities\": 1}}").problems.size(), 1);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"
