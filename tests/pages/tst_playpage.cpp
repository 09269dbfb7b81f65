/*
 * Checks how the play date and the eight player country slots pass between file and window. A test
 * sets bytes at fixed offsets of a sample, loads it through start(), changes fields if needed,
 * stores one target and compares the file with the bytes it set; store({4}) writes the date and
 * store({3}) the slots. Codes the boxes cannot show must survive a store, while a year out of
 * range is written at its bound. The field accessors go through m_window, so start() has to run
 * before them.
 */
#include "controls/uctUDText.h"
#include "helper_pagewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace vz4;

namespace {

// The year is a signed 16-bit number, low byte first, so it takes offsets 58 and 59.
constexpr qint64 kYear = 58;
constexpr qint64 kSeason = 60;
// Eight codes of one byte each, at offsets 64 to 71.
constexpr qint64 kSlots = 64;
constexpr int kSlotCount = 8;

// Offset of the second copy of a slot's code in a PK file: slot 0 is at 897318, slot 1 at 899919,
// slot 7 at 915525. In a plain file the same offsets belong to other data.
qint64 pkCopy(int slot)
{
    return 897318 + 2601 * qint64(slot);
}

// False if the file cannot be opened or is not written in full. The file is closed on return, so a
// reload right after it sees all the bytes.
bool overwrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class TestPlayPage : public QObject
{
    Q_OBJECT

private slots:
    void seasonShownAndStored_data();
    void seasonShownAndStored();
    void unknownSeasonKept_data() { addEditions(); }
    void unknownSeasonKept();
    void yearAtItsBounds_data();
    void yearAtItsBounds();
    void slotsShowTheirCountries_data() { addEditions(); }
    void slotsShowTheirCountries();
    void slotsStored_data() { addEditions(); }
    void slotsStored();

private:
    // False if loading made the window show a message, so the tests stop before checking fields of
    // a bad load.
    bool start(const Sample::SampleFile &sample);
    QComboBox *season() const { return m_window->find<QComboBox>(QStringLiteral("cmbMM")); }
    uctUDText *year() const { return m_window->find<uctUDText>(QStringLiteral("uctYYYY")); }
    // j counts from 0 to 7, while the label beside the box counts from 1.
    QComboBox *slot(int j) const
    {
        return m_window->find<QComboBox>(QStringLiteral("cmbPlayCountry(%1)").arg(j));
    }

    std::unique_ptr<PageWindow> m_window;
};

bool TestPlayPage::start(const Sample::SampleFile &sample)
{
    // A fresh window for each start; the assignment deletes the one of the earlier row.
    m_window = std::make_unique<PageWindow>();
    m_window->start(sample);
    return m_window->prompts().messages.isEmpty();
}

void TestPlayPage::seasonShownAndStored_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<int>("inFile");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("picked");

    const QStringList seasons = {QStringLiteral("新春"), QStringLiteral("春"),
                                 QStringLiteral("夏"),   QStringLiteral("盛夏"),
                                 QStringLiteral("秋"),   QStringLiteral("冬")};
    for (int code = 0; code < 6; ++code) {
        const auto edition = code % 2 ? Sample::Edition::Pk : Sample::Edition::Plain;
        // Even codes test the plain edition and odd ones PK. The picked season is two further on,
        // so 4 gives 0 and 5 gives 1: it differs from the one in the file, and over the six rows
        // each code is both read and written once.
        QTest::addRow("%d", code) << edition << code << seasons.at(code) << (code + 2) % 6;
    }
}

void TestPlayPage::seasonShownAndStored()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(int, inFile);
    QFETCH(QString, shown);
    QFETCH(int, picked);

    Sample::SampleFile sample = Sample::makeSample(edition);
    Sample::putU8(sample.bytes, kSeason, quint8(inFile));
    QVERIFY(start(sample));
    QCOMPARE(season()->count(), 6);
    QVERIFY(showsCode(season(), inFile));
    QCOMPARE(season()->currentText(), shown);

    // Unchanged, the date goes back as it was.
    QVERIFY(m_window->store({4}));
    QCOMPARE(m_window->fileBytes(), sample.bytes);

    // Another season: its code, and nothing else of the file.
    season()->setCurrentIndex(season()->findData(picked));
    QVERIFY(m_window->store({4}));
    const QByteArray after = m_window->fileBytes();
    QCOMPARE(int(Sample::u8(after, kSeason)), picked);
    // strayChanges() lists the offsets that differ between the two files and are not allowed by
    // the given test, so an empty list means the season byte alone changed.
    QCOMPARE(strayChanges(sample.bytes, after, [](qint64 i) { return i == kSeason; }),
             QList<qint64>{});
    QVERIFY(showsCode(season(), picked));
}

void TestPlayPage::unknownSeasonKept()
{
    QFETCH(Sample::Edition, edition);

    // The first file shows "盛夏"; the same file then holds the season code 9.
    Sample::SampleFile sample = Sample::makeSample(edition);
    // A known season comes first, so that a selection left over from the earlier load would show
    // up after the reload.
    Sample::putU8(sample.bytes, kSeason, 3);
    QVERIFY(start(sample));
    QVERIFY(showsCode(season(), 3));
    Sample::putU8(sample.bytes, kSeason, 9);
    QVERIFY(overwrite(m_window->userFile(), sample.bytes));
    // The reload has to come before the store, because a file changed behind the window's back is
    // refused.
    m_window->click(QStringLiteral("cmdRead"));

    // No season of the earlier load stays; the store keeps the code.
    QVERIFY(showsNothing(season()));
    QVERIFY(m_window->store({4}));
    QCOMPARE(m_window->fileBytes(), sample.bytes);

    // Text typed over a known season selects nothing either.
    Sample::putU8(sample.bytes, kSeason, 4);
    QVERIFY(overwrite(m_window->userFile(), sample.bytes));
    m_window->click(QStringLiteral("cmdRead"));
    QVERIFY(showsCode(season(), 4));
    // "冬" is itself a season, code 5, on the way to "冬至". A box that took it over would store 5
    // instead of keeping the 4 of the file.
    season()->setEditText(QStringLiteral("冬"));
    season()->setEditText(QStringLiteral("冬至"));
    QVERIFY(m_window->store({4}));
    QCOMPARE(m_window->fileBytes(), sample.bytes);
}

void TestPlayPage::yearAtItsBounds_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<int>("inFile");
    QTest::addColumn<QString>("typed"); // empty: not typed
    QTest::addColumn<int>("stored");

    using E = Sample::Edition;
    QTest::newRow("in range") << E::Plain << 1203 << QString() << 1203;
    // Shown at the bound, which a store of the play date writes.
    QTest::newRow("below") << E::Pk << -5 << QString() << 0;
    QTest::newRow("above") << E::Plain << 1600 << QString() << 1500;
    QTest::newRow("above, pk") << E::Pk << 1600 << QString() << 1500;
    // 32767 is the largest value the signed 16-bit field can hold.
    QTest::newRow("far above") << E::Pk << 32767 << QString() << 1500;
    QTest::newRow("above, typed") << E::Pk << 1600 << QStringLiteral("1499") << 1499;
    QTest::newRow("typed 1203") << E::Pk << 1100 << QStringLiteral("1203") << 1203;
    QTest::newRow("typed 1500") << E::Plain << 1203 << QStringLiteral("1500") << 1500;
}

void TestPlayPage::yearAtItsBounds()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(int, inFile);
    QFETCH(QString, typed);
    QFETCH(int, stored);

    Sample::SampleFile sample = Sample::makeSample(edition);
    Sample::putS16(sample.bytes, kYear, qint16(inFile));
    QVERIFY(start(sample));
    // For example, -5 is shown as 0 and 1600 as 1500.
    QCOMPARE(year()->value(), double(std::clamp(inFile, 0, 1500)));
    const bool outside = inFile < 0 || inFile > 1500;
    QCOMPARE(TipTellsBound(year(), inFile), outside);
    if (!typed.isEmpty()) {
        m_window->typeNumber(QStringLiteral("uctYYYY"), typed);
        // Once a number is typed, the field no longer stands for the file's out-of-range year, so
        // the hint about it must go.
        QCOMPARE(year()->toolTip(), QString());
    }

    // Another target alone leaves the year as the file has it.
    QVERIFY(m_window->store({3}));
    // Although the field shows 1500 for a stored 1600, the file keeps 1600 until the date itself
    // is a target.
    QCOMPARE(int(Sample::s16(m_window->fileBytes(), kYear)), inFile);

    // The store of the other target ended with a reload, which put the file's year back into the
    // field, so the number is typed again.
    if (!typed.isEmpty()) {
        m_window->typeNumber(QStringLiteral("uctYYYY"), typed);
    }
    QVERIFY(m_window->store({4}));
    const QByteArray after = m_window->fileBytes();
    QCOMPARE(int(Sample::s16(after, kYear)), stored);
    QCOMPARE(
        strayChanges(sample.bytes, after, [](qint64 i) { return i == kYear || i == kYear + 1; }),
        QList<qint64>{});
    if (stored == 1203) {
        // 1203 is 0x04B3, stored low byte first as B3 04. Comparing the raw bytes checks the byte
        // order without the reading helper.
        QCOMPARE(after.mid(kYear, 2), QByteArray("\xB3\x04", 2));
    }
    QCOMPARE(year()->value(), double(stored));
    QCOMPARE(year()->toolTip(), QString());
}

void TestPlayPage::slotsShowTheirCountries()
{
    QFETCH(Sample::Edition, edition);

    // Slot codes 80, 0, 90 (no such country), 17 (a country without a name),
    // then those of the sample.
    Sample::SampleFile sample = Sample::makeSample(edition);
    const QList<int> codes = {80, 0, 90, 17, 80, 80, 31, 80};
    for (int j = 0; j < kSlotCount; ++j) {
        Sample::putU8(sample.bytes, kSlots + j, quint8(codes[j]));
    }
    // Guards the setup: if the sample named country 17, the slot would show it and the case of an
    // unnamed country would go untested.
    QVERIFY(sample.countryNames.at(17).isEmpty());
    QVERIFY(start(sample));

    // Every slot lists "080:なし" and then each named country in order.
    QStringList expected = {QStringLiteral("080:なし")};
    QList<int> expectedCodes = {80};
    for (int c = 0; c < sample.countryNames.size(); ++c) {
        if (!sample.countryNames.at(c).isEmpty()) {
            // The code is padded to three digits, so country 7 starts with "007:".
            expected << QStringLiteral("%1:").arg(c, 3, 10, QLatin1Char('0')) +
                            sample.countryNames.at(c);
            expectedCodes << c;
        }
    }
    for (int j = 0; j < kSlotCount; ++j) {
        QComboBox *combo = slot(j);
        QStringList texts;
        QList<int> data;
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
            data << combo->itemData(i).toInt();
        }
        QCOMPARE(texts, expected);
        QCOMPARE(data, expectedCodes);
        QCOMPARE(m_window->find<QLabel>(QStringLiteral("lblPlayCountry(%1)").arg(j))->text(),
                 QStringLiteral("%1国目").arg(j + 1));
    }
    QCOMPARE(slot(0)->currentText(), QStringLiteral("080:なし"));
    // Code 0 is a real country and must not be taken for an empty slot, which is code 80.
    QCOMPARE(slot(1)->currentText(), QStringLiteral("000:") + sample.countryNames.at(0));
    QVERIFY(showsNothing(slot(2)));
    QVERIFY(showsNothing(slot(3)));
    QVERIFY(showsCode(slot(6), 31));

    // Stored unchanged, every code goes back, the unknown ones too.
    QVERIFY(m_window->store({3}));
    const QByteArray after = m_window->fileBytes();
    for (int j = 0; j < kSlotCount; ++j) {
        QCOMPARE(int(Sample::u8(after, kSlots + j)), codes[j]);
    }
    // For PK the whole file is not compared, because storing the slots also writes their copies
    // elsewhere in the file.
    if (edition == Sample::Edition::Plain) {
        QCOMPARE(after, sample.bytes);
    }
}

void TestPlayPage::slotsStored()
{
    QFETCH(Sample::Edition, edition);
    const bool pk = edition == Sample::Edition::Pk;

    // The PK copies start out different from the slots, so that their
    // writing shows.
    Sample::SampleFile sample = Sample::makeSample(edition);
    if (pk) {
        for (int j = 0; j < kSlotCount; ++j) {
            Sample::putU8(sample.bytes, pkCopy(j), quint8(200 + j));
        }
    }
    QVERIFY(start(sample));
    const QList<int> before = [&] {
        QList<int> codes;
        for (int j = 0; j < kSlotCount; ++j) {
            codes << Sample::u8(sample.bytes, kSlots + j);
        }
        return codes;
    }();

    // Slot 2 to country 18, slot 5 to typed text (kept), slot 7 to "080:なし".
    slot(2)->setCurrentIndex(slot(2)->findData(18));
    // Typed text that is no entry selects no country, so slot 5 keeps its code and is left out of
    // the expected changes below.
    slot(5)->setEditText(QStringLiteral("どこか"));
    slot(7)->setCurrentIndex(slot(7)->findData(80));
    QList<int> codes = before;
    codes[2] = 18;
    codes[7] = 80;

    QVERIFY(m_window->store({3}));
    const QByteArray after = m_window->fileBytes();
    for (int j = 0; j < kSlotCount; ++j) {
        QCOMPARE(int(Sample::u8(after, kSlots + j)), codes[j]);
        // The PK edition's copies get the same codes; a plain file has none.
        QCOMPARE(int(Sample::u8(after, pkCopy(j))),
                 pk ? codes[j] : int(Sample::u8(sample.bytes, pkCopy(j))));
    }
    // Allows the eight slot bytes, and for PK their eight copies too; with pk false the loop does
    // not run.
    const auto allowed = [pk](qint64 i) {
        if (i >= kSlots && i < kSlots + kSlotCount) {
            return true;
        }
        for (int j = 0; pk && j < kSlotCount; ++j) {
            if (i == pkCopy(j)) {
                return true;
            }
        }
        return false;
    };
    QCOMPARE(strayChanges(sample.bytes, after, allowed), QList<qint64>{});
    if (!pk) {
        QCOMPARE(after.mid(72), sample.bytes.mid(72)); // untouched beyond offset 71
    }
    QVERIFY(showsCode(slot(2), 18));
}

QTEST_MAIN(TestPlayPage)
#include "tst_playpage.moc"
