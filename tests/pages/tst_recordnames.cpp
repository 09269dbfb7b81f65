/*
 * Checks the labels that show a record's name beside the field holding its number. The first test
 * types numbers into single fields and compares the label with the sample's name lists; the second
 * changes the records behind the fields, by selecting, renaming and failing to load. Both take
 * their expected names from the same sample the window was started with, through namesOf() and
 * expectedName() or directly.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace vz4;

// QTest keeps column values by meta type, so the edition needs this declaration to be passed
// through a row.
Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// Tells which name list a field's number refers to. It goes through the test rows as an int and is
// cast back.
enum class Table { Generals, Cities, Countries };

// Returns a reference into sample, which must therefore outlive the result.
const QStringList &namesOf(const Sample::SampleFile &sample, Table table)
{
    switch (table) {
    case Table::Generals:
        return sample.generalNames;
    case Table::Cities:
        return sample.cityNames;
    case Table::Countries:
        // Leaves the switch for the return at the end, so that the function has a result on every
        // path.
        break;
    }
    return sample.countryNames;
}

// What the label beside a number shows: the record's name, "なし" past the
// table, nothing for an unnamed record.
QString expectedName(const Sample::SampleFile &sample, Table table, int number)
{
    const QStringList &names = namesOf(sample, table);
    // The first number past the table already counts as none: with 80 names, 79 is looked up and
    // 80 gives "なし". The number must not be negative.
    return number < names.size() ? names.at(number) : QStringLiteral("なし");
}

// The first unnamed general after general 0: the list's placeholder.
int placeholderGeneral(const Sample::SampleFile &sample)
{
    // Starts at 1, so general 0 is passed over even if he is unnamed. The result is -1 if no other
    // is.
    for (int g = 1; g < sample.generalNames.size(); ++g) {
        if (sample.generalNames.at(g).isEmpty()) {
            return g;
        }
    }
    return -1;
}

} // namespace

class TestRecordNames : public QObject
{
    Q_OBJECT

private slots:
    void labelFollowsItsField_data();
    void labelFollowsItsField();
    void labelsFollowTheRecordShown_data();
    void labelsFollowTheRecordShown();
};

void TestRecordNames::labelFollowsItsField_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    // Holds a Table cast to int, which spares the enum a meta type declaration of its own.
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("noneCode");

    struct Case
    {
        const char *row;
        const char *field;
        const char *label;
        Table table;
        // With -1 the test leaves out the step that types this number.
        int noneCode; // the field's number that names no record
    };
    // For the numbered groups of fields the first and the last are taken, so a label paired with
    // the wrong index shows at either end.
    const Case cases[] = {
        {"member slot", "uctSyozokuBNo(0)", "lblSyozokuBNoName(0)", Table::Generals, 500},
        {"last member slot", "uctSyozokuBNo(74)", "lblSyozokuBNoName(74)", Table::Generals, 500},
        {"owned city", "uctHoyuCity(0)", "lblHoyuCityName(0)", Table::Cities, 80},
        {"last owned city", "uctHoyuCity(79)", "lblHoyuCityName(79)", Table::Cities, 80},
        {"king", "uctKokuou", "lblKokuouName", Table::Generals, -1},
        {"grandfather", "uctSofu", "lblSofuName", Table::Generals, 9999},
        {"father", "uctChichi", "lblChichiName", Table::Generals, 500},
        {"grudge country", "uctUrami", "lblUramiName", Table::Countries, 80},
        {"husband", "uctOttoManNo", "lblOttoManNoName", Table::Generals, -1},
        {"queen's father", "uctChichiNo", "lblChichiNoName", Table::Generals, 500},
        {"appearance city", "uctTaikiBCityNo", "lblTaikiBCityNoName", Table::Cities, 80},
    };
    // The 11 cases run in both editions, which makes 22 rows with names such as "pk king".
    for (Sample::Edition edition : {Sample::Edition::Plain, Sample::Edition::Pk}) {
        const char *prefix = edition == Sample::Edition::Pk ? "pk" : "plain";
        for (const Case &c : cases) {
            QTest::addRow("%s %s", prefix, c.row)
                << edition << QString::fromLatin1(c.field) << QString::fromLatin1(c.label)
                << int(c.table) << c.noneCode;
        }
    }
}

// Takes one field through the ways its number can change, by loading, typing and stepping, and
// expects the label to follow at once.
void TestRecordNames::labelFollowsItsField()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(int, table);
    QFETCH(int, noneCode);
    const auto named = Table(table);

    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    auto *number = w.find<uctUDText>(field);
    auto *name = w.find<QLabel>(label);
    QVERIFY(number && name);
    // isHidden() asks whether the label itself was hidden, so it also works for a label on a tab
    // that is not in front, where isVisible() would be false.
    QVERIFY(!name->isHidden());

    // As loaded: the name of the number the field shows.
    QCOMPARE(name->text(), expectedName(sample, named, int(number->value())));

    // Typed numbers: a named record, its neighbour, an unnamed one, the none code.
    const QStringList &names = namesOf(sample, named);
    QList<int> typed = {1, 2};
    // A null string equals an empty one, so this finds the first unnamed record. The table has to
    // contain one, since the result is used as an index.
    typed << int(names.indexOf(QString())); // unnamed
    if (named == Table::Generals) {
        typed << placeholderGeneral(sample);
    }
    for (int k : typed) {
        w.typeNumber(field, QString::number(k));
        // Makes sure the field took the number unchanged before the label is judged by it.
        QCOMPARE(number->value(), double(k));
        QCOMPARE(name->text(), names.at(k));
    }
    // The last number typed belongs to an unnamed record, so the label must be empty and not "なし".
    QVERIFY(name->text().isEmpty());
    if (noneCode >= 0) {
        w.typeNumber(field, QString::number(noneCode));
        QCOMPARE(name->text(), QStringLiteral("なし"));
    }
    // PageUp from 0 and the spinner's steps are followed as well.
    w.typeNumber(field, QStringLiteral("0"));
    QCOMPARE(name->text(), names.at(0));
    // The key goes to the inner text box, the child named "Text1", which takes the keyboard input.
    QTest::keyClick(number->findChild<QWidget *>(QStringLiteral("Text1")), Qt::Key_PageUp);
    // The name is looked up from the number the field now shows, so the test does not fix how far
    // a step goes.
    QCOMPARE(name->text(), expectedName(sample, named, int(number->value())));
}

void TestRecordNames::labelsFollowTheRecordShown_data()
{
    addEditions();
}

// Checks that labels are refreshed when the record behind them changes: on selecting a city, after
// renaming a general, and after a load that fails.
void TestRecordNames::labelsFollowTheRecordShown()
{
    QFETCH(Sample::Edition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    // A city whose first member slot is past the generals and second is general 7.
    constexpr int kCity = 2;
    // The city's member slots begin 137 bytes into its record and take two bytes each, so the
    // second is at members + 2.
    const qint64 members = sample.layout.cityBase + qint64(kCity) * sample.layout.cityStride + 137;
    Sample::putS16(sample.bytes, members, 500);
    Sample::putS16(sample.bytes, members + 2, 7);
    PageWindow w;
    w.start(sample);

    auto *cities = w.find<QListWidget>(QStringLiteral("lstCity"));
    cities->setCurrentRow(
        cities->row(cities->findItems(sample.cityNames.at(kCity), Qt::MatchExactly).first()));
    // 500 lies past the generals, so the label tells that there is none.
    QCOMPARE(w.find<QLabel>(QStringLiteral("lblSyozokuBNoName(0)"))->text(),
             QStringLiteral("なし"));
    QCOMPARE(w.find<QLabel>(QStringLiteral("lblSyozokuBNoName(1)"))->text(),
             sample.generalNames.at(7));

    // A general renamed shows under the new name when the city is shown again.
    w.openTab(1);
    auto *generals = w.find<QListWidget>(QStringLiteral("lstMan"));
    generals->setCurrentItem(
        generals->findItems(sample.generalNames.at(7), Qt::MatchExactly).first());
    w.type(QStringLiteral("txtManName"), QStringLiteral("新名将"));
    w.click(QStringLiteral("cmdNameChange"));
    w.openTab(0);
    // Moves off the city first, because selecting the current row again would not show it anew.
    // This relies on the city not being in row 0 itself.
    cities->setCurrentRow(0);
    cities->setCurrentRow(
        cities->row(cities->findItems(sample.cityNames.at(kCity), Qt::MatchExactly).first()));
    QCOMPARE(w.find<QLabel>(QStringLiteral("lblSyozokuBNoName(1)"))->text(),
             QStringLiteral("新名将"));

    // A failed load shows no names.
    QFile file(w.userFile());
    // Cuts the user's file short on disk, so the next read has to fail.
    QVERIFY(file.resize(1000));
    w.click(QStringLiteral("cmdRead"));
    for (const char *label : {"lblSyozokuBNoName(1)", "lblKokuouName", "lblHoyuCityName(0)",
                              "lblSofuName", "lblOttoManNoName", "lblTaikiBCityNoName"}) {
        // The names shown before must not stay behind. The label's name is passed as the message
        // to tell which one did.
        QVERIFY2(w.find<QLabel>(QString::fromLatin1(label))->text().isEmpty(), label);
    }
}

QTEST_MAIN(TestRecordNames)
#include "tst_recordnames.moc"
