/*
 * Checks the troop-type page for both editions, whose records differ in name length, field offset
 * and number of types. A test reads what it expects from the sample's bytes, edits through the
 * list and the fields, stores target 7 and compares the file offset by offset. Edits reach the
 * model when another row is selected or when the store runs, so the row changes in these tests are
 * part of what is tested. Records are addressed as base plus index times stride, with the name
 * first and five one-byte fields behind it.
 */
#include "controls/uctUDText.h"
#include "helper_pagewindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace vz4;

namespace {

// The four numbers in the order of the record: attack, formation cost, movement, attack count.
const QStringList kNumberFields = {
    QStringLiteral("uctHeikaKougeki"), QStringLiteral("uctHeikaHenseiM"),
    QStringLiteral("uctHeikaMove"), QStringLiteral("uctHeikaKougekiCnt")};

// Start of record t, which is also where its name begins. The index is widened before multiplying,
// so the product is a 64-bit one.
qint64 troopPos(const Sample::Layout &l, int t)
{
    return l.troopBase + qint64(t) * l.troopStride;
}

// A troop-type store may touch the name fields and the five bytes behind them.
bool inTroopFields(const Sample::Layout &l, qint64 offset)
{
    // Offsets before the table give a negative rel and are ruled out before the remainder is
    // taken. In the plain edition the fields start at 11, so bytes 0 to 15 of a record pass and
    // those from 16 on count as stray.
    const qint64 rel = offset - l.troopBase;
    return rel >= 0 && rel < qint64(l.troopCount) * l.troopStride &&
           rel % l.troopStride < l.troopFieldsOffset + 5;
}

} // namespace

class TestTroopTypePage : public QObject
{
    Q_OBJECT

private slots:
    void listAndFirstRecord_data();
    void listAndFirstRecord();
    void editsCommitAndStore_data();
    void editsCommitAndStore();
    void outOfRangeShownAtBoundAndStored_data();
    void outOfRangeShownAtBoundAndStored();
    void renameKeepsEditionLimit_data();
    void renameKeepsEditionLimit();
};

void TestTroopTypePage::listAndFirstRecord_data()
{
    addEditions();
}

void TestTroopTypePage::listAndFirstRecord()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    const Sample::Layout &l = sample.layout;

    auto *list = w.find<QListWidget>(QStringLiteral("lstHeika"));
    QCOMPARE(list->count(), l.troopCount);
    for (int t = 0; t < l.troopCount; ++t) {
        QCOMPARE(list->item(t)->text(), sample.troopTypeNames.at(t));
    }

    // Troop type 0 is shown: its fields come from +11.. (plain) or +13.. (PK).
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtHeikaIndex"))->text(), QStringLiteral("0"));
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtHeikaName"))->text(),
             sample.troopTypeNames.at(0));
    const qint64 f = troopPos(l, 0) + l.troopFieldsOffset;
    QVERIFY(
        showsCode(w.find<QComboBox>(QStringLiteral("cmbHeikaKeito")), Sample::u8(sample.bytes, f)));
    // The category is the byte at f, so number i follows at f + 1 + i: attack at f + 1, attack
    // count at f + 4.
    for (int i = 0; i < kNumberFields.size(); ++i) {
        QCOMPARE(w.find<uctUDText>(kNumberFields.at(i))->value(),
                 double(Sample::u8(sample.bytes, f + 1 + i)));
    }
}

void TestTroopTypePage::editsCommitAndStore_data()
{
    addEditions();
}

void TestTroopTypePage::editsCommitAndStore()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    const Sample::Layout &l = sample.layout;
    auto *list = w.find<QListWidget>(QStringLiteral("lstHeika"));
    auto *category = w.find<QComboBox>(QStringLiteral("cmbHeikaKeito"));

    // Troop type 2: edited, then left, so the edit-commit cycle keeps it in the model.
    list->setCurrentRow(2);
    w.typeNumber(QStringLiteral("uctHeikaKougeki"), QStringLiteral("201"));
    w.typeNumber(QStringLiteral("uctHeikaMove"), QStringLiteral("12.5"));
    // Looks the item up by its code, so the test does not depend on the order of the items.
    category->setCurrentIndex(category->findData(7));
    // Going to row 3 commits the edits and coming back fills the fields from the model, so the
    // checks below do not just read what was left in the boxes.
    list->setCurrentRow(3);
    list->setCurrentRow(2);
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHeikaKougeki"))->value(), 201.0);
    // The typed 12.5 is a half and goes to the even neighbour, 12.
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHeikaMove"))->value(), 12.0);
    QVERIFY(showsCode(category, 7));

    // The last troop type of the edition: edited and stored without leaving it.
    const int last = l.troopCount - 1;
    list->setCurrentRow(last);
    w.typeNumber(QStringLiteral("uctHeikaKougekiCnt"), QStringLiteral("2"));
    w.typeNumber(QStringLiteral("uctHeikaHenseiM"), QStringLiteral("99"));

    const QByteArray before = w.fileBytes();
    QVERIFY(w.store({7}));
    const QByteArray after = w.fileBytes();

    const qint64 f2 = troopPos(l, 2) + l.troopFieldsOffset;
    QCOMPARE(Sample::u8(after, f2), quint8(7));
    QCOMPARE(Sample::u8(after, f2 + 1), quint8(201));
    QCOMPARE(Sample::u8(after, f2 + 3), quint8(12));
    const qint64 fl = troopPos(l, last) + l.troopFieldsOffset;
    QCOMPARE(Sample::u8(after, fl + 2), quint8(99));
    QCOMPARE(Sample::u8(after, fl + 4), quint8(2));
    QCOMPARE(strayChanges(before, after, [&l](qint64 i) { return inTroopFields(l, i); }),
             QList<qint64>());
    // Nothing behind the edition's last record, nothing of the names.
    QCOMPARE(changedOffsets(before, after).size(), 5);
}

void TestTroopTypePage::outOfRangeShownAtBoundAndStored_data()
{
    addEditions();
}

void TestTroopTypePage::outOfRangeShownAtBoundAndStored()
{
    QFETCH(Sample::Edition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    const Sample::Layout &l = sample.layout;
    // Troop type 1: an unknown category 8, attack 0, movement 40, attack count 3.
    const qint64 f = troopPos(l, 1) + l.troopFieldsOffset;
    // The allowed ranges show in the checks below: attack starts at 1, movement ends at 16 and
    // attack count at 2, so each of these three numbers lies outside on one side.
    Sample::putU8(sample.bytes, f, 8);
    Sample::putU8(sample.bytes, f + 1, 0);
    Sample::putU8(sample.bytes, f + 3, 40);
    Sample::putU8(sample.bytes, f + 4, 3);
    PageWindow w;
    w.start(sample);
    auto *list = w.find<QListWidget>(QStringLiteral("lstHeika"));

    list->setCurrentRow(1);
    QVERIFY(showsNothing(w.find<QComboBox>(QStringLiteral("cmbHeikaKeito"))));
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHeikaKougeki"))->value(), 1.0);
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHeikaMove"))->value(), 16.0);
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHeikaKougekiCnt"))->value(), 2.0);
    QVERIFY(TipTellsBound(w.find<uctUDText>(QStringLiteral("uctHeikaKougeki")), 0));
    QVERIFY(TipTellsBound(w.find<uctUDText>(QStringLiteral("uctHeikaMove")), 40));
    QVERIFY(TipTellsBound(w.find<uctUDText>(QStringLiteral("uctHeikaKougekiCnt")), 3));
    list->setCurrentRow(0);

    // Only viewed: the store writes the bounds shown; the unknown code survives.
    const QByteArray before = w.fileBytes();
    QVERIFY(w.store({7}));
    QByteArray after = w.fileBytes();
    // The box had no item for code 8 and showed nothing; storing that empty choice must leave the
    // byte alone and not write a zero or the first code.
    QCOMPARE(Sample::u8(after, f), quint8(8));
    QCOMPARE(Sample::u8(after, f + 1), quint8(1));
    QCOMPARE(Sample::u8(after, f + 3), quint8(16));
    QCOMPARE(Sample::u8(after, f + 4), quint8(2));
    // The formation cost at f + 2 was in range and is missing from the list of changes, as it must
    // be.
    QCOMPARE(changedOffsets(before, after), (QList<qint64>{f + 1, f + 3, f + 4}));

    // Changed: attack typed, movement stepped down from its bound.
    list->setCurrentRow(1);
    // The first store wrote 16 into the file, so after its reload the number is in range and there
    // is nothing left for the tooltip to tell.
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHeikaMove"))->toolTip(), QString());
    w.typeNumber(QStringLiteral("uctHeikaKougeki"), QStringLiteral("3"));
    w.find<uctUDText>(QStringLiteral("uctHeikaMove"))->StepDown();
    list->setCurrentRow(0);
    QVERIFY(w.store({7}));
    after = w.fileBytes();
    QCOMPARE(Sample::u8(after, f + 1), quint8(3));
    QCOMPARE(Sample::u8(after, f + 3), quint8(15));
    // before still holds the file from ahead of the first store, so the attack count appears here
    // too although it was not edited this time: it went from 3 to 2 back then.
    QCOMPARE(changedOffsets(before, after), (QList<qint64>{f + 1, f + 3, f + 4}));
}

void TestTroopTypePage::renameKeepsEditionLimit_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // The typed name has seven characters; the plain edition keeps five of them and PK six.
    QTest::newRow("plain keeps 5") << Sample::Edition::Plain << QStringLiteral("近衛重装歩兵隊")
                                   << QStringLiteral("近衛重装歩");
    QTest::newRow("pk keeps 6") << Sample::Edition::Pk << QStringLiteral("近衛重装歩兵隊")
                                << QStringLiteral("近衛重装歩兵");
    // Cutting to five characters first leaves two blanks and ABC, and trimming then gives ABC.
    // Trimming first would have given ABCDE.
    QTest::newRow("cut before trim")
        << Sample::Edition::Plain << QStringLiteral("  ABCDEFG") << QStringLiteral("ABC");
}

void TestTroopTypePage::renameKeepsEditionLimit()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    const Sample::Layout &l = sample.layout;
    auto *list = w.find<QListWidget>(QStringLiteral("lstHeika"));

    // The shown troop type's own name is taken.
    list->setCurrentRow(4);
    // The name field still holds the type's present name, so even a change to the same name is
    // refused.
    w.click(QStringLiteral("cmbHenseiChange"));
    QCOMPARE(w.prompts().messages, QStringList{QStringLiteral("その名前は既に使われています。")});
    // So is any other troop type's name.
    w.prompts().messages.clear();
    w.type(QStringLiteral("txtHeikaName"), sample.troopTypeNames.at(0));
    w.click(QStringLiteral("cmbHenseiChange"));
    QCOMPARE(w.prompts().messages.size(), 1);
    QCOMPARE(list->item(4)->text(), sample.troopTypeNames.at(4));

    w.type(QStringLiteral("txtHeikaName"), typed);
    w.click(QStringLiteral("cmbHenseiChange"));
    QCOMPARE(list->item(4)->text(), stored);
    QCOMPARE(list->currentRow(), 4);
    // The field keeps the text as typed, while the list already has the shortened name.
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtHeikaName"))->text(), typed);

    QVERIFY(w.store({7}));
    // In this encoding the kanji take two bytes each: five make 10 bytes with the closing zero at
    // 10, right before the plain fields at 11, and six make 12 with the zero at 12, before the PK
    // fields at 13. A longer name would run into the category.
    const QByteArray name = Sample::sjis(stored);
    const QByteArray after = w.fileBytes();
    QCOMPARE(after.mid(troopPos(l, 4), name.size()), name);
    QCOMPARE(Sample::u8(after, troopPos(l, 4) + name.size()), quint8(0));
    // The page has loaded the file again by now, so this name comes from the stored bytes.
    QCOMPARE(list->item(4)->text(), stored);
}

QTEST_MAIN(TestTroopTypePage)
#include "tst_trooptypepage.moc"
