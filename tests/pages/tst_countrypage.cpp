/*
 * Checks the country page against sample user files whose contents are known beforehand. The tests
 * find widgets by object name, read or change them, and compare them with bytes at offsets worked
 * out by the helpers at the top. The editing tests also read the file before and after a store, so
 * that a byte changed outside the expected fields is noticed. Country numbers tie widgets to
 * records, since unnamed countries have no row and a row number can fall behind the country
 * number.
 */
#include "controls/uctUDText.h"
#include "helper_pagewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace vz4;

namespace {

// Start of country c's record in the file; callers add the offset of a field, such as +19 for the
// king. c is widened before the multiplication, so the product is computed in 64 bits.
qint64 countryPos(const Sample::Layout &l, int c)
{
    return l.countryBase + qint64(c) * l.countryStride;
}

// The boxes come in groups of eight, numbered from 1, one group for each byte of item bits; the
// index in brackets is the bit. Item 47 is chkItem6(7) and item 48 is chkItem7(0).
QString itemBox(int item)
{
    return QStringLiteral("chkItem%1(%2)").arg(item / 8 + 1).arg(item % 8);
}

// A country store may touch the name field and king (+0..+20), the items
// (+214..+223) and the owned cities (+225..+304).
bool inCountryFields(const Sample::Layout &l, qint64 offset)
{
    const qint64 rel = offset - l.countryBase;
    // Offsets before the table have to leave here: their remainder would be negative or 0 and pass
    // the r <= 20 test below. The upper limit is the end of the 80th record.
    if (rel < 0 || rel >= 80 * qint64(l.countryStride)) {
        return false;
    }
    // The remainder drops the country number, so the same fields are accepted in all 80 records.
    const qint64 r = rel % l.countryStride;
    // The gaps matter: a change at +21 to +213, at +224 or past +304 counts as stray.
    return r <= 20 || (r >= 214 && r <= 223) || (r >= 225 && r <= 304);
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds. Each run makes its own sample and
// window, so no test relies on the edits of another.
class TestCountryPage : public QObject
{
    Q_OBJECT

private slots:
    void listsAndFirstCountry_data();
    void listsAndFirstCountry();
    void designCaptionsUntilTheFirstLoad();
    void itemBitsAndSlotsRoundTrip();
    void outOfRangeShownAtBoundAndStored_data() { addEditions(); }
    void outOfRangeShownAtBoundAndStored();
    void rename_data();
    void rename();
};

void TestCountryPage::listsAndFirstCountry_data()
{
    addEditions();
}

// Builds the expected lists from the sample's own names, then compares both kinds of country list
// and each field of the first country with them and with the raw bytes.
void TestCountryPage::listsAndFirstCountry()
{
    QFETCH(Sample::Edition, edition);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    PageWindow w;
    w.start(sample);
    const Sample::Layout &l = sample.layout;

    QStringList names;
    QStringList labels;
    QList<int> numbers;
    for (int c = 0; c < 80; ++c) {
        if (!sample.countryNames.at(c).isEmpty()) {
            names << sample.countryNames.at(c);
            // The number is padded to three digits, so country 5 gives "005:" and then its name.
            labels << QStringLiteral("%1:%2")
                          .arg(c, 3, 10, QLatin1Char('0'))
                          .arg(sample.countryNames.at(c));
            numbers << c;
        }
    }
    // Without a gap in the names, the checks below could not tell a row from a country number.
    QVERIFY(names.size() < 80); // unnamed countries are left out

    auto *info = w.find<QComboBox>(QStringLiteral("cmbCountryInfo"));
    QCOMPARE(info->count(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(info->itemText(i), names.at(i));
        QCOMPARE(info->itemData(i).toInt(), numbers.at(i));
    }
    for (int j = 0; j < 8; ++j) {
        auto *slot = w.find<QComboBox>(QStringLiteral("cmbPlayCountry(%1)").arg(j));
        // Row 0 stands for no country and carries 80, one past the last country number, so the
        // named countries start at row 1.
        QCOMPARE(slot->count(), labels.size() + 1);
        QCOMPARE(slot->itemText(0), QStringLiteral("080:なし"));
        QCOMPARE(slot->itemData(0).toInt(), 80);
        for (int i = 0; i < labels.size(); ++i) {
            QCOMPARE(slot->itemText(i + 1), labels.at(i));
            QCOMPARE(slot->itemData(i + 1).toInt(), numbers.at(i));
        }
    }

    // Country 0 is shown, with the item names of this file as captions.
    QCOMPARE(info->currentIndex(), 0);
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCountryInfoIndex"))->text(), QStringLiteral("0"));
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCountryName"))->text(), names.at(0));
    const qint64 p = countryPos(l, 0);
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctKokuou"))->value(),
             double(Sample::s16(sample.bytes, p + 19)));
    for (int item = 0; item < 80; ++item) {
        auto *box = w.find<QCheckBox>(itemBox(item));
        QCOMPARE(box->text(), sample.itemNames.at(item));
        // The shift binds tighter than the &, so this picks a single bit: item 10 is bit 2 of the
        // byte at +215.
        QCOMPARE(box->isChecked(),
                 bool(Sample::u8(sample.bytes, p + 214 + item / 8) >> (item % 8) & 1));
    }
    for (int slot = 0; slot < 80; ++slot) {
        QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHoyuCity(%1)").arg(slot))->value(),
                 double(Sample::u8(sample.bytes, p + 225 + slot)));
    }
    auto *tabs = w.find<QTabWidget>(QStringLiteral("SSTab2"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(2), QStringLiteral("保有都市No"));
    QVERIFY(tabs->widget(1)->isAncestorOf(w.find<QCheckBox>(itemBox(48))));
    QVERIFY(tabs->widget(0)->isAncestorOf(w.find<QCheckBox>(itemBox(47))));
}

void TestCountryPage::designCaptionsUntilTheFirstLoad()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const qint64 item23 = sample.layout.itemBase + 23 * sample.layout.itemStride;
    // Item 23 gets a name unlike its design caption, so the check after the load cannot pass on a
    // caption left in place.
    Sample::putName(sample.bytes, item23, QStringLiteral("新兵法"));
    PageWindow w;
    w.startEmpty();

    // Before any load the boxes carry their design-time captions.
    QCOMPARE(w.find<QCheckBox>(itemBox(0))->text(), QStringLiteral("二圃制"));
    QCOMPARE(w.find<QCheckBox>(itemBox(23))->text(), QStringLiteral("ｴﾊﾟﾐﾉﾝﾀﾞｽの陣形術"));
    QCOMPARE(w.find<QCheckBox>(itemBox(79))->text(), QStringLiteral("藍染め"));

    // "開く" loads a file; its own item names replace them.
    w.prompts().answers.push_back(w.writeSample(sample, QStringLiteral("User2.vz")));
    // The path has to be queued before this, because the open action asks for it while it runs.
    w.trigger(QStringLiteral("open"));
    QCOMPARE(w.find<QCheckBox>(itemBox(23))->text(), QStringLiteral("新兵法"));
    QCOMPARE(w.find<QCheckBox>(itemBox(72))->text(), sample.itemNames.at(72));
}

// Stores twice: first with nothing edited, to show that viewing changes no byte, then with four
// edits whose bytes are checked one by one.
void TestCountryPage::itemBitsAndSlotsRoundTrip()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const Sample::Layout &l = sample.layout;
    const qint64 p = countryPos(l, 0);
    Sample::putU8(sample.bytes, p + 214, 165); // items 0, 2, 5 and 7
    PageWindow w;
    w.start(sample);

    for (int k = 0; k < 8; ++k) {
        QCOMPARE(w.find<QCheckBox>(itemBox(k))->isChecked(), k == 0 || k == 2 || k == 5 || k == 7);
    }
    // Viewed only: the store gives every byte back as it was.
    const QByteArray before = w.fileBytes();
    QVERIFY(w.store({5}));
    QCOMPARE(w.fileBytes(), before);

    // Item 2 off, item 79 on, slot 79 set, king changed; stored without leaving the country.
    w.find<QCheckBox>(itemBox(2))->setChecked(false);
    // Toggled instead of set, so the bit changes whatever the sample holds. Item 79 is bit 7 of
    // the byte at +223, hence the 0x80 below.
    w.find<QCheckBox>(itemBox(79))->setChecked(!w.find<QCheckBox>(itemBox(79))->isChecked());
    w.typeNumber(QStringLiteral("uctHoyuCity(79)"), QStringLiteral("17"));
    w.typeNumber(QStringLiteral("uctKokuou"), QStringLiteral("321"));
    QVERIFY(w.store({5}));
    const QByteArray after = w.fileBytes();
    // 165 less 4, the value of bit 2; items 0, 5 and 7 stay set.
    QCOMPARE(Sample::u8(after, p + 214), quint8(161));
    QCOMPARE(Sample::u8(after, p + 223), quint8(Sample::u8(before, p + 223) ^ 0x80));
    QCOMPARE(Sample::u8(after, p + 225 + 79), quint8(17));
    QCOMPARE(Sample::s16(after, p + 19), qint16(321));
    QCOMPARE(strayChanges(before, after, [&l](qint64 i) { return inCountryFields(l, i); }),
             QList<qint64>());
    // One byte each for +214, +223 and slot 79 at +304, and two for the king, whose low and high
    // bytes both differ from the sample's.
    QCOMPARE(changedOffsets(before, after).size(), 5);
}

// Puts a king and a city slot above their limits in country 1, then follows the shown value and
// the tooltip through stepping, changing country and storing.
void TestCountryPage::outOfRangeShownAtBoundAndStored()
{
    QFETCH(Sample::Edition, edition);
    Sample::SampleFile sample = Sample::makeSample(edition);
    const Sample::Layout &l = sample.layout;
    const qint64 p1 = countryPos(l, 1);
    Sample::putS16(sample.bytes, p1 + 19, 600);
    Sample::putU8(sample.bytes, p1 + 225 + 3, 255);
    PageWindow w;
    w.start(sample);
    const QByteArray before = w.fileBytes();
    auto *info = w.find<QComboBox>(QStringLiteral("cmbCountryInfo"));
    auto *king = w.find<uctUDText>(QStringLiteral("uctKokuou"));
    auto *slot = w.find<uctUDText>(QStringLiteral("uctHoyuCity(3)"));

    // Looked up by country number, because the row also depends on how many countries before it
    // are named.
    info->setCurrentIndex(info->findData(1));
    QCOMPARE(king->value(), 499.0);
    QCOMPARE(slot->value(), 80.0);
    QVERIFY(TipTellsBound(king, 600));
    QVERIFY(TipTellsBound(slot, 255));
    QCOMPARE(w.find<uctUDText>(QStringLiteral("uctHoyuCity(2)"))->toolTip(), QString());
    // The tip stays while the field shows the bound.
    king->StepDown();
    // Stepping off the bound takes the tip away, and stepping back onto it must bring the tip
    // back.
    QCOMPARE(king->toolTip(), QString());
    king->StepUp();
    QVERIFY(TipTellsBound(king, 600));

    // Another country in range: no tip. Back on the first, which holds the
    // bounds now, the file still holds what the tips tell.
    info->setCurrentIndex(info->findData(0));
    QCOMPARE(king->toolTip(), QString());
    QCOMPARE(slot->toolTip(), QString());
    info->setCurrentIndex(info->findData(1));
    QVERIFY(TipTellsBound(king, 600));
    QVERIFY(TipTellsBound(slot, 255));
    info->setCurrentIndex(info->findData(0));

    // Viewed and left: the store writes the bounds shown, nothing else.
    QVERIFY(w.store({5}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::s16(after, p1 + 19), qint16(499));
    QCOMPARE(Sample::u8(after, p1 + 225 + 3), quint8(80));
    // 600 is 0x0258 and 499 is 0x01F3, so both bytes of the king change, while the slot takes one.
    QCOMPARE(changedOffsets(before, after), (QList<qint64>{p1 + 19, p1 + 20, p1 + 225 + 3}));
    // The file holds the bounds now: no tip.
    info->setCurrentIndex(info->findData(1));
    QCOMPARE(king->value(), 499.0);
    QCOMPARE(king->toolTip(), QString());
    QCOMPARE(slot->toolTip(), QString());
}

void TestCountryPage::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    // The cut to nine characters counts the two leading spaces, leaving seven letters once they
    // are trimmed. Trimming first would give ABCDEFGHI.
    QTest::newRow("cut before trim")
        << QStringLiteral("  ABCDEFGHIJKL") << QStringLiteral("ABCDEFG");
    // Nine two-byte characters fill 18 bytes, and the closing 0 at +18 is the last byte before the
    // king at +19. The tenth character typed is dropped.
    QTest::newRow("nine two-byte characters")
        << QStringLiteral("大ブリテン連合王国だ") << QStringLiteral("大ブリテン連合王国");
}

void TestCountryPage::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    const Sample::Layout &l = sample.layout;
    PageWindow w;
    w.start(sample);
    auto *info = w.find<QComboBox>(QStringLiteral("cmbCountryInfo"));
    const QString oldName = sample.countryNames.at(2);

    info->setCurrentIndex(info->findData(2));
    // The name box still holds the country's own name here, and even that is refused as already
    // used.
    w.click(QStringLiteral("cmdCountryChange"));
    QCOMPARE(w.prompts().messages, QStringList{QStringLiteral("その名前は既に使われています。")});

    // A king typed before the rename is committed by it, not lost.
    w.typeNumber(QStringLiteral("uctKokuou"), QStringLiteral("42"));
    w.type(QStringLiteral("txtCountryName"), typed);
    w.click(QStringLiteral("cmdCountryChange"));
    // Found again by number after the rename; the checks below need the renamed country to be
    // still the chosen one.
    const int row = info->findData(2);
    QCOMPARE(info->itemText(row), stored);
    QCOMPARE(info->currentIndex(), row);
    QCOMPARE(info->currentText(), stored);
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCountryName"))->text(), stored);
    QCOMPARE(w.find<QLineEdit>(QStringLiteral("txtCountryInfoIndex"))->text(), QStringLiteral("2"));
    // The other country lists change at the next load.
    const QString oldLabel = QStringLiteral("002:") + oldName;
    auto *slot = w.find<QComboBox>(QStringLiteral("cmbPlayCountry(0)"));
    QCOMPARE(slot->itemText(slot->findData(2)), oldLabel);

    // Read after the rename but before the store, so the comparison covers what the store itself
    // writes.
    const QByteArray before = w.fileBytes();
    QVERIFY(w.store({5}));
    const QByteArray after = w.fileBytes();
    const QByteArray name = Sample::sjis(stored);
    const qint64 p = countryPos(l, 2);
    QCOMPARE(after.mid(p, name.size()), name);
    // The 0 follows the name directly: at +7 for ABCDEFG, at +18 for the nine two-byte characters.
    QCOMPARE(Sample::u8(after, p + name.size()), quint8(0));
    QCOMPARE(Sample::s16(after, p + 19), qint16(42));
    QCOMPARE(strayChanges(before, after, [&l](qint64 i) { return inCountryFields(l, i); }),
             QList<qint64>());
    // The store shows the renamed country again, and the load refreshed every list.
    QCOMPARE(info->currentText(), stored);
    QCOMPARE(slot->itemText(slot->findData(2)), QStringLiteral("002:") + stored);
}

QTEST_MAIN(TestCountryPage)
#include "tst_countrypage.moc"
