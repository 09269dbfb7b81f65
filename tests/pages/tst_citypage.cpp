/*
 * Drives the city page of a window opened on generated sample files and compares its controls, its
 * messages and the bytes it writes. CityWindow keeps the sample and a snapshot of the file,
 * against which later bytes are checked. A usual test selects a city, edits its fields, commits by
 * leaving the city or by storing with the page's box checked, and then reads the file at the
 * city's position plus a field offset. strayChanges, given the allowed spans by within, shows that
 * no other byte moved. Tests that need odd data must patch the sample's bytes before they build
 * the window, and a store reloads the file, so what is shown afterwards comes from there.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"
#include "shell/text/FileErrorText.h"
#include "userfile/UserFileIo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace vz4;

using SampleEdition = Sample::Edition;
// Makes the enumeration known to Qt's meta-type system, through which QTest stores and fetches
// data columns.
Q_DECLARE_METATYPE(Sample::Edition)

namespace {

// City numbers of the sample used below.
constexpr int kParis = 1;
constexpr int kRoma = 4;
// These numbers index both sample.cityNames and the records of the city table; they are not rows
// of the list, which is sorted by name.
constexpr int kNapoli = 5;
constexpr int kMilano = 6;
constexpr int kUnnamed = 13;
constexpr int kAthens = 32; // the first city in Japanese order

// Offsets in a city record.
constexpr int kOwner = 21;
// Owner to soldiers lie side by side: 1 + 1 + 2 + 2 + 2 + 2 = 10 bytes, offsets 21 to 30. Defence
// is read as signed, the three amounts after it as unsigned.
constexpr int kScale = 22;
constexpr int kDefence = 23;
constexpr int kMoney = 25;
constexpr int kFood = 27;
constexpr int kSoldiers = 29;
constexpr int kPosX = 95;
constexpr int kPosY = 97;
constexpr int kSphere = 99;
// Ten values of one byte each, 100 to 109, directly behind the sphere, so both together span 11
// bytes.
constexpr int kCulture = 100;
// Three bytes with one bit for each troop type; type t is bit t mod 8 of byte t div 8.
constexpr int kRecruitable = 120;
// 75 signed two-byte numbers, 150 bytes in all; slot 74 begins at 137 + 148 = 285.
constexpr int kMembers = 137;

const QString kUsedName = QStringLiteral("その名前は既に使われています。");

qint64 cityPos(const Sample::SampleFile &sample, int city)
{
    // The city number is widened before the multiplication, so the product is computed in 64 bits.
    // The number itself is not checked.
    return sample.layout.cityBase + qint64(city) * sample.layout.cityStride;
}

void putU16(QByteArray &bytes, qint64 pos, quint16 value)
{
    // The signed writer stores the same bit pattern: 50000 is passed on as -15536 and lands as the
    // bytes 50 C3.
    Sample::putS16(bytes, pos, qint16(value));
}

// array runs from 1 to 3 and k from 0 to 7, so troop type 22 has the box chkHeika3(6).
QString boxName(int array, int k)
{
    return QStringLiteral("chkHeika%1(%2)").arg(array).arg(k);
}

// The window on a sample, with helpers for the city page's controls.
class CityWindow : public PageWindow
{
public:
    // The sample is copied, so changes a test makes to its own copy afterwards do not reach the
    // window.
    explicit CityWindow(const Sample::SampleFile &s) : sample(s)
    {
        start(sample);
        before = fileBytes();
    }

    QListWidget *cities() const { return find<QListWidget>(QStringLiteral("lstCity")); }
    // Copies the texts in row order, so a test can keep the list as it was and compare it after an
    // action.
    QStringList entries() const
    {
        QStringList texts;
        for (int row = 0; row < cities()->count(); ++row) {
            texts << cities()->item(row)->text();
        }
        return texts;
    }
    // Gives -1 for a name that is not listed; the match is on the whole text.
    int rowOf(const QString &name) const { return int(entries().indexOf(name)); }
    // Selects the city's entry as a click does; false when it is not listed.
    bool select(int city) const { return selectText(sample.cityNames.at(city)); }
    bool selectText(const QString &text) const
    {
        const int row = rowOf(text);
        if (row < 0) {
            return false;
        }
        // A change of row commits the city that is left. Choosing the row that is already current
        // changes nothing and so commits nothing.
        cities()->setCurrentRow(row);
        return true;
    }
    QString text(const QString &box) const { return find<QLineEdit>(box)->text(); }
    double value(const QString &field) const { return find<uctUDText>(field)->value(); }
    QComboBox *combo(const QString &name) const { return find<QComboBox>(name); }
    QCheckBox *box(int array, int k) const { return find<QCheckBox>(boxName(array, k)); }
    // Returns no result: a refused name shows up in prompts().messages, which the callers compare.
    void rename(const QString &typed) const
    {
        type(QStringLiteral("txtCityNameEdit"), typed);
        click(QStringLiteral("cmdCityChange"));
    }
    qint64 pos(int city) const { return cityPos(sample, city); }

    // Stays as it was at the start. Its names and layout describe the file before the edits, not
    // the state of the window.
    Sample::SampleFile sample;
    // The file's bytes after the first load and before any edit.
    QByteArray before;
};

// Offsets [from, from + count) of one city, for strayChanges.
struct Span
{
    // A position in the whole file: callers add the city's position to the field's offset.
    qint64 from;
    int count;
};
std::function<bool(qint64)> within(std::initializer_list<Span> spans)
{
    // The spans are copied into a list the returned function owns, since the array behind an
    // initializer_list does not outlive the call. A span {100, 2} accepts 100 and 101 but not 102.
    QList<Span> list(spans);
    return [list](qint64 at) {
        return std::any_of(list.begin(), list.end(),
                           [at](const Span &s) { return at >= s.from && at < s.from + s.count; });
    };
}

} // namespace

// Each slot ending in _data supplies the rows for the test of the same name. The tests build their
// own windows, so no edits carry over from one to the next.
class TestCityPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void designCaptionsAndPlacesUntilTheFirstLoad();
    void failedLoadShowsNothing();
    void listsNamedCitiesInJapaneseOrder_data() { addEditions(); }
    void listsNamedCitiesInJapaneseOrder();
    void showsEveryField_data() { addEditions(); }
    void showsEveryField();
    void commitsEveryFieldAndNothingElse_data() { addEditions(); }
    void commitsEveryFieldAndNothingElse();
    void storeCommitsTheShownCityOnlyWhenChecked();
    void boundsOnShowAndStoredNumbers_data();
    void boundsOnShowAndStoredNumbers();
    void scaleFollowsDefence_data();
    void scaleFollowsDefence();
    void unchangedDefenceKeepsStoredScale_data() { addEditions(); }
    void unchangedDefenceKeepsStoredScale();
    void maxButtons();
    void troopBits_data() { addEditions(); }
    void troopBits();
    void unknownCodesAreKept();
    void renameInPlace_data();
    void renameInPlace();
    void renameRefusals_data();
    void renameRefusals();
    void renameToEmptySkipsTheCity();
    void renameThatMovesTheTableIsNotStored_data();
    void renameThatMovesTheTableIsNotStored();
    void coloursFollowValidity();
};

void TestCityPage::initTestCase()
{
    // The list's order must not depend on the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestCityPage::designCaptionsAndPlacesUntilTheFirstLoad()
{
    PageWindow w;
    // No file is opened here, so the captions seen are those of the design.
    w.startEmpty();
    QCOMPARE(w.find<QGroupBox>(QStringLiteral("fraCity"))->title(), QStringLiteral("都市情報"));
    auto *tabs = w.find<QTabWidget>(QStringLiteral("SSTab1"));
    QCOMPARE(tabs->count(), 3);
    for (int t = 0; t < 3; ++t) {
        QCOMPARE(tabs->tabText(t), QStringLiteral("都市情報%1").arg(t + 1));
    }
    QCOMPARE(w.find<QPushButton>(QStringLiteral("cmdCityChange"))->text(),
             QStringLiteral("名前変更"));
    QCOMPARE(w.find<QPushButton>(QStringLiteral("cmdCity"))->text(), QStringLiteral("Max"));
    QCOMPARE(w.find<QPushButton>(QStringLiteral("cmdBunkado"))->text(), QStringLiteral("Max"));

    // The sample names its 24 troop types as the boxes are captioned before a load.
    const QStringList troopTypes = Sample::makeSample(SampleEdition::Pk).troopTypeNames;
    QCOMPARE(troopTypes.size(), 24);
    for (int t = 0; t < 24; ++t) {
        // Eight types share an array: type 23 gives array 23 / 8 + 1 = 3 and index 23 % 8 = 7.
        auto *box = w.find<QCheckBox>(boxName(t / 8 + 1, t % 8));
        QCOMPARE(box->text(), troopTypes.at(t));
        QVERIFY(!box->isHidden());
    }

    // Member slot j stands in row j div 5, column j mod 5.
    tabs->setCurrentIndex(1);
    // Geometry is settled only when the tab is shown and its layout events are handled, so both
    // must come before the positions are read.
    QApplication::processEvents();
    const auto at = [&w](int j) {
        return w.find<uctUDText>(QStringLiteral("uctSyozokuBNo(%1)").arg(j))->geometry();
    };
    QCOMPARE(at(5).x(), at(0).x());
    QVERIFY(at(5).y() > at(0).y());
    QCOMPARE(at(1).y(), at(0).y());
    QVERIFY(at(1).x() > at(0).x());
    // Slot 74 is row 14, column 4, below slot 69 in row 13; slot 70 begins the last row.
    QCOMPARE(at(74).x(), at(4).x());
    QCOMPARE(at(70).x(), at(0).x());
    QVERIFY(at(74).y() > at(69).y());
    // The slots end at 74, and the lookup of a missing control gives null.
    QVERIFY(!w.find<QWidget>(QStringLiteral("uctSyozokuBNo(75)")));
}

void TestCityPage::failedLoadShowsNothing()
{
    // The first load must succeed, so that the failed one has a list and fields to clear.
    CityWindow w(Sample::makeSample(SampleEdition::Plain));
    QVERIFY(w.cities()->count() > 0);
    QFile file(w.userFile());
    QVERIFY(file.resize(800000)); // the country table no longer fits
    w.click(QStringLiteral("cmdRead"));
    const QString refusal = FileErrorSummary(FileErrorKind::TooShort);
    QCOMPARE(w.prompts().messages, QStringList{refusal});
    QCOMPARE(w.cities()->count(), 0);
    // -1 stands for no city, since 0 is a valid city number.
    QCOMPARE(w.text(QStringLiteral("txtCityIndex")), QStringLiteral("-1"));
    QCOMPARE(w.text(QStringLiteral("txtCityNameEdit")), QString());
    QCOMPARE(w.text(QStringLiteral("txtCityNo")), QString());
    QCOMPARE(w.combo(QStringLiteral("cmbCountry"))->count(), 0);
    QVERIFY(showsNothing(w.combo(QStringLiteral("cmbBunkaken"))));
    QCOMPARE(w.value(QStringLiteral("uctMoney")), 0.0);
}

void TestCityPage::listsNamedCitiesInJapaneseOrder()
{
    QFETCH(SampleEdition, edition);
    CityWindow w(Sample::makeSample(edition));
    QStringList named;
    for (const QString &name : w.sample.cityNames) {
        if (!name.isEmpty()) {
            named << name;
        }
    }
    QVERIFY(named.size() < 80);
    QStringList listed = w.entries();
    QCOMPARE(listed.size(), named.size());
    QVERIFY(!listed.contains(QString()));

    // Japanese collation, not code-unit order: ハ, バ and パ share their
    // place and the following kana decide; ヴ stands with ウ.
    const auto ordered = [&w](const QStringList &names) {
        // Only the order of neighbours in names is compared; other cities may stand between them
        // in the list. A name that is missing has row -1 and fails, and the warning names the
        // pair.
        for (qsizetype i = 1; i < names.size(); ++i) {
            const int a = w.rowOf(names[i - 1]);
            const int b = w.rowOf(names[i]);
            if (a < 0 || b < 0 || a >= b) {
                qWarning() << names[i - 1] << a << names[i] << b;
                return false;
            }
        }
        return true;
    };
    QVERIFY(ordered(
        {QStringLiteral("パガン"), QStringLiteral("バグダード"), QStringLiteral("ハンブルク")}));
    QVERIFY(ordered({QStringLiteral("ウィーン"), QStringLiteral("ヴェネツィア"),
                     QStringLiteral("ウプサラ"), QStringLiteral("ウルゲンチ"),
                     QStringLiteral("エディンバラ")}));
    // Names in kana come before names in kanji.
    QVERIFY(ordered({QStringLiteral("ロンドン"), QStringLiteral("京都")}));
    // Both lists are sorted the same way, so this compares their contents alone: a lost, doubled
    // or altered name fails even if the order above was right.
    listed.sort();
    named.sort();
    QCOMPARE(listed, named);

    // The load shows the first entry.
    QCOMPARE(w.cities()->currentRow(), 0);
    QCOMPARE(w.cities()->item(0)->text(), w.sample.cityNames.at(kAthens));
    QCOMPARE(w.text(QStringLiteral("txtCityIndex")), QString::number(kAthens));
    QCOMPARE(w.text(QStringLiteral("txtCityNameEdit")), w.sample.cityNames.at(kAthens));
}

void TestCityPage::showsEveryField()
{
    QFETCH(SampleEdition, edition);
    CityWindow w(Sample::makeSample(edition));
    // Expected values are read from the file's bytes and not from constants, so the test fits both
    // editions.
    const QByteArray &b = w.before;
    const qint64 p = w.pos(kRoma);
    QVERIFY(w.select(kRoma));

    QCOMPARE(w.text(QStringLiteral("txtCityIndex")), QString::number(kRoma));
    QCOMPARE(w.text(QStringLiteral("txtCityNo")), QString::number(kRoma));
    QCOMPARE(w.text(QStringLiteral("txtCityNameEdit")), w.sample.cityNames.at(kRoma));
    QCOMPARE(w.text(QStringLiteral("txtKibo")), QString::number(Sample::u8(b, p + kScale)));
    // Defence is read as a signed number, while the amounts below are unsigned and may exceed
    // 32767.
    QCOMPARE(w.value(QStringLiteral("uctBougyodo")), double(Sample::s16(b, p + kDefence)));
    QCOMPARE(w.value(QStringLiteral("uctMoney")), double(Sample::u16(b, p + kMoney)));
    QCOMPARE(w.value(QStringLiteral("uctFood")), double(Sample::u16(b, p + kFood)));
    QCOMPARE(w.value(QStringLiteral("uctHeiryoku")), double(Sample::u16(b, p + kSoldiers)));
    QCOMPARE(w.text(QStringLiteral("txtCityXZahyo")), QString::number(Sample::s16(b, p + kPosX)));
    QCOMPARE(w.text(QStringLiteral("txtCityYZahyo")), QString::number(Sample::s16(b, p + kPosY)));
    for (const char *readOnly : {"txtCityNo", "txtKibo", "txtCityXZahyo", "txtCityYZahyo"}) {
        QVERIFY2(w.find<QLineEdit>(QLatin1String(readOnly))->isReadOnly(), readOnly);
    }
    for (int j = 0; j < 10; ++j) {
        QCOMPARE(w.value(QStringLiteral("uctBunkado(%1)").arg(j)),
                 double(Sample::u8(b, p + kCulture + j)));
    }
    for (int j = 0; j < 75; ++j) {
        // Two bytes for each slot, hence 2 * j; the culture values above take one byte each.
        QCOMPARE(w.value(QStringLiteral("uctSyozokuBNo(%1)").arg(j)),
                 double(Sample::s16(b, p + kMembers + 2 * j)));
    }

    // The owner list holds every named country as "000:name".
    QComboBox *owner = w.combo(QStringLiteral("cmbCountry"));
    QCOMPARE(owner->count(),
             int(w.sample.countryNames.size() - w.sample.countryNames.count(QString())));
    QCOMPARE(owner->itemText(0), QStringLiteral("000:") + w.sample.countryNames.at(0));
    const int ownerCode = Sample::u8(b, p + kOwner);
    QVERIFY(showsCode(owner, ownerCode));
    // The number is padded to three digits, so code 4 would read "004:" and the name.
    QCOMPARE(owner->currentText(), QStringLiteral("%1:%2")
                                       .arg(ownerCode, 3, 10, QLatin1Char('0'))
                                       .arg(w.sample.countryNames.at(ownerCode)));
    QComboBox *sphere = w.combo(QStringLiteral("cmbBunkaken"));
    QCOMPARE(sphere->count(), 7);
    QVERIFY(showsCode(sphere, Sample::u8(b, p + kSphere)));

    // Recruitable byte 2 of this city is A5: boxes 0, 2, 5 and 7.
    QCOMPARE(Sample::u8(b, p + kRecruitable + 1), quint8(0xA5));
    for (int array = 1; array <= 3; ++array) {
        const quint8 bits = Sample::u8(b, p + kRecruitable + array - 1);
        for (int k = 0; k < 8; ++k) {
            // The shift binds tighter than the mask, so this is bit k: 0xA5 >> 2 is 0x29, whose
            // lowest bit is 1, and box 2 is checked.
            QCOMPARE(w.box(array, k)->isChecked(), bool(bits >> k & 1));
        }
    }
}

void TestCityPage::commitsEveryFieldAndNothingElse()
{
    QFETCH(SampleEdition, edition);
    CityWindow w(Sample::makeSample(edition));
    const qint64 p = w.pos(kNapoli);
    QVERIFY(w.select(kNapoli));

    w.typeNumber(QStringLiteral("uctBougyodo"), QStringLiteral("420"));
    w.typeNumber(QStringLiteral("uctMoney"), QStringLiteral("12345"));
    // The upper bound of the amounts. It lies above 32767, so it also shows that the field is
    // written as an unsigned number.
    w.typeNumber(QStringLiteral("uctFood"), QStringLiteral("50000"));
    w.typeNumber(QStringLiteral("uctHeiryoku"), QStringLiteral("7"));
    w.typeNumber(QStringLiteral("uctBunkado(3)"), QStringLiteral("199"));
    w.typeNumber(QStringLiteral("uctBunkado(9)"), QStringLiteral("0"));
    w.typeNumber(QStringLiteral("uctSyozokuBNo(0)"), QStringLiteral("321"));
    w.typeNumber(QStringLiteral("uctSyozokuBNo(74)"), QStringLiteral("499"));
    // 30, or 31 if the city already belongs to 30, so that the choice is a real change.
    const int owner = Sample::u8(w.before, p + kOwner) == 30 ? 31 : 30;
    QComboBox *owners = w.combo(QStringLiteral("cmbCountry"));
    owners->setCurrentIndex(owners->findData(owner));
    // The next of the seven codes, with 6 followed by 0, so the new code differs from the stored
    // one.
    const int sphere = (Sample::u8(w.before, p + kSphere) + 1) % 7;
    QComboBox *spheres = w.combo(QStringLiteral("cmbBunkaken"));
    spheres->setCurrentIndex(spheres->findData(sphere));
    // The expected bytes start from the file's own and are flipped along with the boxes, so the
    // untouched bits are checked as well.
    std::array<quint8, 3> bits{};
    for (int array = 1; array <= 3; ++array) {
        bits[size_t(array - 1)] = Sample::u8(w.before, p + kRecruitable + array - 1);
    }
    // One box from each of the three bytes, each at another bit, so a mix-up of bytes or bit order
    // would be noticed.
    for (const auto &[array, k] : {std::pair{1, 0}, std::pair{2, 3}, std::pair{3, 6}}) {
        QCheckBox *box = w.box(array, k);
        box->setChecked(!box->isChecked());
        bits[size_t(array - 1)] ^= quint8(1u << k);
    }
    // The scale was not typed: it follows the new defence, 420 div 100 = 4.
    QCOMPARE(w.text(QStringLiteral("txtKibo")), QStringLiteral("4"));

    QVERIFY(w.select(kMilano)); // leaving the city commits it
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::u8(after, p + kScale), quint8(4));
    QCOMPARE(Sample::s16(after, p + kDefence), qint16(420));
    QCOMPARE(Sample::u16(after, p + kMoney), quint16(12345));
    QCOMPARE(Sample::u16(after, p + kFood), quint16(50000));
    QCOMPARE(Sample::u16(after, p + kSoldiers), quint16(7));
    QCOMPARE(Sample::u8(after, p + kCulture + 3), quint8(199));
    QCOMPARE(Sample::u8(after, p + kCulture + 9), quint8(0));
    QCOMPARE(Sample::s16(after, p + kMembers), qint16(321));
    QCOMPARE(Sample::s16(after, p + kMembers + 2 * 74), qint16(499));
    QCOMPARE(Sample::u8(after, p + kOwner), quint8(owner));
    QCOMPARE(Sample::u8(after, p + kSphere), quint8(sphere));
    for (int byte = 0; byte < 3; ++byte) {
        // Covers the five bits of each byte that no box touched as well as the flipped one, since
        // whole bytes are compared.
        QCOMPARE(Sample::u8(after, p + kRecruitable + byte), bits[size_t(byte)]);
    }
    // Nothing but the fields of that city changed: not its name, not its
    // coordinates, not the unnamed cities, not the bytes between the fields.
    QCOMPARE(
        strayChanges(
            w.before, after,
            within(
                {{p + kOwner, 10}, {p + kSphere, 11}, {p + kRecruitable, 3}, {p + kMembers, 150}})),
        QList<qint64>());

    // The reload shows the city shown before the store, with the new values.
    QCOMPARE(w.cities()->currentItem()->text(), w.sample.cityNames.at(kMilano));
    // The list has been filled anew by the reload, so the value seen here went through the file.
    QVERIFY(w.select(kNapoli));
    QCOMPARE(w.value(QStringLiteral("uctMoney")), 12345.0);
    QVERIFY(showsCode(owners, owner));
}

void TestCityPage::storeCommitsTheShownCityOnlyWhenChecked()
{
    CityWindow w(Sample::makeSample(SampleEdition::Plain));
    const qint64 p = w.pos(kParis);
    QVERIFY(w.select(kParis));

    // ckWrite(0) unchecked: the edit is dropped by the reload.
    w.typeNumber(QStringLiteral("uctMoney"), QStringLiteral("40000"));
    // Only page 6 is checked, so the city page writes nothing even though its field was edited.
    QVERIFY(w.store({6}));
    QCOMPARE(w.fileBytes(), w.before);
    QCOMPARE(w.cities()->currentItem()->text(), w.sample.cityNames.at(kParis));
    QCOMPARE(w.value(QStringLiteral("uctMoney")), double(Sample::u16(w.before, p + kMoney)));

    // Checked: the store commits the city shown, without leaving it.
    w.typeNumber(QStringLiteral("uctMoney"), QStringLiteral("40000"));
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    // 40000 is 0x9C40 and the low byte comes first: 40, then 9C.
    QCOMPARE(Sample::u8(after, p + kMoney), quint8(0x40));
    QCOMPARE(Sample::u8(after, p + kMoney + 1), quint8(0x9C));
    QCOMPARE(strayChanges(w.before, after, within({{p + kMoney, 2}})), QList<qint64>());
    QCOMPARE(w.text(QStringLiteral("txtCityIndex")), QString::number(kParis));
}

void TestCityPage::boundsOnShowAndStoredNumbers_data()
{
    QTest::addColumn<SampleEdition>("edition");
    // Offset within the city record, width in bytes, the value planted there, the control that
    // shows it and the number expected in that control.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("inFile");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("shown");

    const auto plain = SampleEdition::Plain;
    const auto pk = SampleEdition::Pk;
    // Unsigned amounts: a signed reading would show 0 for these.
    QTest::newRow("money 50000") << plain << kMoney << 2 << 50000 << "uctMoney" << 50000;
    QTest::newRow("food 40000") << pk << kFood << 2 << 40000 << "uctFood" << 40000;
    // Outside the range: shown at the nearer bound, which the store writes.
    QTest::newRow("money 60000") << pk << kMoney << 2 << 60000 << "uctMoney" << 50000;
    // Read as signed this would be -1 and would be shown as 0; 50000 proves the unsigned reading.
    QTest::newRow("soldiers 65535") << plain << kSoldiers << 2 << 65535 << "uctHeiryoku" << 50000;
    QTest::newRow("defence 900") << plain << kDefence << 2 << 900 << "uctBougyodo" << 800;
    QTest::newRow("defence -5") << pk << kDefence << 2 << -5 << "uctBougyodo" << 0;
    // The offset picks the slot named in the control: culture + 2 is slot 2, members + 20 is slot
    // 10 and members + 148 is slot 74.
    QTest::newRow("culture 250") << pk << kCulture + 2 << 1 << 250 << "uctBunkado(2)" << 200;
    QTest::newRow("member -1") << plain << kMembers + 20 << 2 << -1 << "uctSyozokuBNo(10)" << 0;
    QTest::newRow("member 600") << pk << kMembers + 148 << 2 << 600 << "uctSyozokuBNo(74)" << 500;
}

void TestCityPage::boundsOnShowAndStoredNumbers()
{
    QFETCH(SampleEdition, edition);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(int, inFile);
    QFETCH(QString, field);
    QFETCH(int, shown);

    Sample::SampleFile sample = Sample::makeSample(edition);
    // The value is planted in the sample before the window is built, so the first load already
    // reads it.
    const qint64 at = cityPos(sample, kMilano) + offset;
    const qint64 scale = cityPos(sample, kMilano) + kScale;
    if (width == 1) {
        Sample::putU8(sample.bytes, at, quint8(inFile));
    } else {
        // Negative values keep their bit pattern: -5 becomes 65531, which is FFFB, and reads back
        // as -5 from a signed field.
        putU16(sample.bytes, at, quint16(inFile));
    }
    CityWindow w(sample);
    const auto *number = w.find<uctUDText>(field);

    // Shown at the bound, and the field tells why.
    QVERIFY(w.select(kMilano));
    QCOMPARE(w.value(field), double(shown));
    // The value was cut to a bound just when the number shown is not the one in the file.
    const bool outside = inFile != shown;
    QCOMPARE(TipTellsBound(number, inFile), outside);
    if (!outside) {
        QCOMPARE(number->toolTip(), QString());
    }
    // Noted before the city is left, because a defence that is cut can change the scale too, and
    // the file must take the scale the user saw.
    const QString scaleShown = w.text(QStringLiteral("txtKibo"));

    // Left and stored: the file takes what was shown, the scale shown with it.
    QVERIFY(w.select(kParis));
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    // The reading must match the field's type: 50000 in an amount would come back as -15536 if
    // read as signed.
    const bool isSigned = offset == kDefence || offset >= kMembers;
    const int written = width == 1 ? Sample::u8(after, at)
                        : isSigned ? Sample::s16(after, at)
                                   : Sample::u16(after, at);
    QCOMPARE(written, shown);
    QCOMPARE(int(Sample::u8(after, scale)), scaleShown.toInt());
    // The scale is allowed to change beside the field itself, since it is stored with the city and
    // follows the defence.
    QCOMPARE(strayChanges(w.before, after, within({{at, width}, {scale, 1}})), QList<qint64>());
    // A value within its range must survive being shown and committed without any byte changing.
    if (!outside) {
        QCOMPARE(after, w.before);
    }

    // The file holds the bound now: shown again, the field tells nothing.
    QVERIFY(w.select(kMilano));
    QCOMPARE(w.value(field), double(shown));
    QCOMPARE(number->toolTip(), QString());
}

void TestCityPage::scaleFollowsDefence_data()
{
    // The text typed, the scale shown and stored, and the defence stored.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("defence");

    QTest::newRow("250") << "250"
                         << "2" << 250;
    // Below 100 the division would give 0, but the lowest scale is 1.
    QTest::newRow("99") << "99"
                        << "1" << 99;
    QTest::newRow("0") << "0"
                       << "1" << 0;
    // 199 and 200 stand on both sides of a step: the hundreds are cut off, not rounded.
    QTest::newRow("199") << "199"
                         << "1" << 199;
    QTest::newRow("200") << "200"
                         << "2" << 200;
    QTest::newRow("800") << "800"
                         << "8" << 800;
    // The bound is applied first, so the scale comes from 800 and not from 900.
    QTest::newRow("900 is cut to 800") << "900"
                                       << "8" << 800;
    QTest::newRow("-3 is raised to 0") << "-3"
                                       << "1" << 0;
    // Halves go to the even number: 250.5 becomes 250 here, and 351.5 in the next row becomes 352.
    QTest::newRow("250.5 is stored as 250") << "250.5"
                                            << "2" << 250;
    QTest::newRow("351.5 is stored as 352") << "351.5"
                                            << "3" << 352;
}

void TestCityPage::scaleFollowsDefence()
{
    QFETCH(QString, typed);
    QFETCH(QString, scale);
    QFETCH(int, defence);

    CityWindow w(Sample::makeSample(SampleEdition::Plain));
    QVERIFY(w.select(kParis));
    w.typeNumber(QStringLiteral("uctBougyodo"), typed);
    // The scale is checked before the store: it follows the typing at once and needs no commit.
    QCOMPARE(w.text(QStringLiteral("txtKibo")), scale);
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::u8(after, w.pos(kParis) + kScale), quint8(scale.toInt()));
    QCOMPARE(Sample::s16(after, w.pos(kParis) + kDefence), qint16(defence));
}

void TestCityPage::unchangedDefenceKeepsStoredScale()
{
    QFETCH(SampleEdition, edition);
    // Roma and Napoli hold the same defence, 250, with scales that do not follow it.
    Sample::SampleFile sample = Sample::makeSample(edition);
    // By the rule 250 div 100 the scale would be 2, so 5 and 7 can only come from the file.
    for (const auto &[city, scale] : {std::pair{kRoma, 5}, std::pair{kNapoli, 7}}) {
        Sample::putS16(sample.bytes, cityPos(sample, city) + kDefence, 250);
        Sample::putU8(sample.bytes, cityPos(sample, city) + kScale, quint8(scale));
    }
    CityWindow w(sample);
    // Milano must hold another defence, or going from it to Roma would not change the text and the
    // scale would stay.
    QVERIFY(Sample::s16(w.before, w.pos(kMilano) + kDefence) != 250);
    QVERIFY(w.select(kMilano));
    QVERIFY(w.select(kRoma)); // the defence text changes: the scale follows it
    QCOMPARE(w.text(QStringLiteral("txtKibo")), QStringLiteral("2"));
    QVERIFY(w.select(kNapoli)); // the same defence text: the stored scale stays
    QCOMPARE(w.text(QStringLiteral("txtKibo")), QStringLiteral("7"));
    // Leaving Napoli commits it with the scale it showed.
    QVERIFY(w.select(kParis));

    // Each city stores the scale it showed; the defence stays 250.
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::u8(after, w.pos(kRoma) + kScale), quint8(2));
    // A scale worked out afresh at the commit would be 2 here, so 7 shows that the stored one was
    // kept.
    QCOMPARE(Sample::u8(after, w.pos(kNapoli) + kScale), quint8(7));
    QCOMPARE(Sample::s16(after, w.pos(kRoma) + kDefence), qint16(250));
    // Roma's scale is the one byte that differs, although Milano, Napoli and Paris were shown and
    // committed as well.
    QCOMPARE(strayChanges(w.before, after, within({{w.pos(kRoma) + kScale, 1}})), QList<qint64>());
}

void TestCityPage::maxButtons()
{
    CityWindow w(Sample::makeSample(SampleEdition::Plain));
    const qint64 p = w.pos(kParis);
    QVERIFY(w.select(kParis));
    // The defence must start below its bound, or the button would have nothing to raise.
    QVERIFY(Sample::s16(w.before, p + kDefence) < 800);

    w.click(QStringLiteral("cmdCity"));
    QCOMPARE(w.value(QStringLiteral("uctBougyodo")), 800.0);
    // The button sets the defence, and the scale follows as it does for typing: 800 div 100 = 8.
    QCOMPARE(w.text(QStringLiteral("txtKibo")), QStringLiteral("8"));
    for (const char *amount : {"uctMoney", "uctFood", "uctHeiryoku"}) {
        QCOMPARE(w.value(QLatin1String(amount)), 50000.0);
    }
    // Only the page changed so far: the other button leaves these alone.
    QCOMPARE(w.value(QStringLiteral("uctBunkado(0)")), double(Sample::u8(w.before, p + kCulture)));
    w.click(QStringLiteral("cmdBunkado"));
    for (int j = 0; j < 10; ++j) {
        QCOMPARE(w.value(QStringLiteral("uctBunkado(%1)").arg(j)), 200.0);
    }

    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    QCOMPARE(Sample::u8(after, p + kScale), quint8(8));
    QCOMPARE(Sample::s16(after, p + kDefence), qint16(800));
    for (int offset : {kMoney, kFood, kSoldiers}) {
        QCOMPARE(Sample::u16(after, p + offset), quint16(50000));
    }
    for (int j = 0; j < 10; ++j) {
        QCOMPARE(Sample::u8(after, p + kCulture + j), quint8(200));
    }
    // Nine bytes from the scale on: 1 for the scale, 2 for the defence and 2 for each of the three
    // amounts. The ten culture bytes come from the other button.
    QCOMPARE(strayChanges(w.before, after, within({{p + kScale, 9}, {p + kCulture, 10}})),
             QList<qint64>());
}

void TestCityPage::troopBits()
{
    QFETCH(SampleEdition, edition);
    const bool pk = edition == SampleEdition::Pk;
    Sample::SampleFile sample = Sample::makeSample(edition);
    const Sample::Layout &l = sample.layout;
    const auto renameTroop = [&](int t, const QString &name) {
        // A name stands at the start of its troop record, so no field offset is added.
        Sample::putName(sample.bytes, l.troopBase + qint64(t) * l.troopStride, name);
    };
    // Types 0 and 8 are the first boxes of arrays 1 and 2, and type 22 is chkHeika3(6), so a slip
    // between type number and box would show.
    renameTroop(0, QStringLiteral("試験兵"));
    renameTroop(8, QStringLiteral("第八兵"));
    renameTroop(22, QStringLiteral("攻城車"));
    if (pk) {
        renameTroop(23, QStringLiteral("近衛騎士"));
    }
    // 0x81 sets bits 0 and 7 of the third byte; bit 7 belongs to type 23, whose box the plain
    // edition hides.
    Sample::putU8(sample.bytes, cityPos(sample, kRoma) + kRecruitable + 2, 0x81);
    CityWindow w(sample);

    // Captions from the file's troop types; the plain edition has no type 23.
    QCOMPARE(w.box(1, 0)->text(), QStringLiteral("試験兵"));
    QCOMPARE(w.box(2, 0)->text(), QStringLiteral("第八兵"));
    QCOMPARE(w.box(3, 6)->text(), QStringLiteral("攻城車"));
    QCheckBox *last = w.box(3, 7);
    QCOMPARE(last->isHidden(), !pk);
    // Without a type 23 in the file the box keeps the caption of the design.
    QCOMPARE(last->text(), pk ? QStringLiteral("近衛騎士") : QStringLiteral("ガーター騎士"));

    QVERIFY(w.select(kRoma));
    QVERIFY(last->isChecked()); // bit 7 of the third byte is shown in both editions
    // The user clears every box that can be changed and checks chkHeika3(1).
    for (int array = 1; array <= 3; ++array) {
        for (int k = 0; k < 8; ++k) {
            // isHidden is true only for a box that was hidden itself. isVisible would also rule
            // out boxes on a tab that is not in front.
            if (!w.box(array, k)->isHidden()) {
                w.box(array, k)->setChecked(false);
            }
        }
    }
    w.box(3, 1)->setChecked(true);
    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    const qint64 p = w.pos(kRoma) + kRecruitable;
    QCOMPARE(Sample::u8(after, p), quint8(0));
    QCOMPARE(Sample::u8(after, p + 1), quint8(0));
    // Checking box 1 gives 0x02. In the plain edition the hidden box could not be cleared, so its
    // bit stays: 0x80 + 0x02 = 0x82.
    QCOMPARE(Sample::u8(after, p + 2), quint8(pk ? 0x02 : 0x82));
    QCOMPARE(strayChanges(w.before, after, within({{p, 3}})), QList<qint64>());
}

void TestCityPage::unknownCodesAreKept()
{
    Sample::SampleFile sample = Sample::makeSample(SampleEdition::Pk);
    // Country 17 must have no name, because only named countries are in the owner list and the
    // code is meant to find no entry.
    QVERIFY(sample.countryNames.at(17).isEmpty());
    const qint64 p = cityPos(sample, kMilano);
    Sample::putU8(sample.bytes, p + kOwner, 17);
    // The sphere list has seven codes, 0 to 6, so 9 has no entry either.
    Sample::putU8(sample.bytes, p + kSphere, 9);
    CityWindow w(sample);
    QVERIFY(w.select(kMilano));
    QVERIFY(showsNothing(w.combo(QStringLiteral("cmbCountry"))));
    QVERIFY(showsNothing(w.combo(QStringLiteral("cmbBunkaken"))));
    // Leaving Milano commits it while both lists show no choice; the stored codes 17 and 9 have to
    // outlast that.
    QVERIFY(w.select(kParis));
    QVERIFY(w.select(kMilano));
    QVERIFY(w.store({0}));
    // Every city shown and committed unchanged goes back as it was, and the
    // unnamed cities are not written at all.
    QCOMPARE(w.fileBytes(), w.before);
    QVERIFY(w.sample.cityNames.at(kUnnamed).isEmpty());
    // An empty text is not in the list, so no unnamed city can be chosen.
    QCOMPARE(w.rowOf(QString()), -1);
}

void TestCityPage::renameInPlace_data()
{
    // The text typed into the edit box and the name expected in the list and the file.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "ナポリ王国"
                           << "ナポリ王国";
    QTest::newRow("spaces trimmed") << "  ナポリ王国  "
                                    << "ナポリ王国";
    // Ten two-byte characters fill the 20-byte field; the 0 byte lands at +20.
    QTest::newRow("cut to ten") << "あいうえおかきくけこさし"
                                << "あいうえおかきくけこ";
    // The cut comes first and leaves "ABCDEFGHI " with ten characters; trimming then removes the
    // blank at its end. Trimming alone before the cut would leave it there.
    QTest::newRow("cut, then trimmed") << "ABCDEFGHI JK"
                                       << "ABCDEFGHI";
}

void TestCityPage::renameInPlace()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);

    CityWindow w(Sample::makeSample(SampleEdition::Plain));
    QVERIFY(w.select(kNapoli));
    const int row = w.cities()->currentRow();
    w.rename(typed);
    // No message means that the name was accepted.
    QCOMPARE(w.prompts().messages, QStringList());
    // The entry takes the new name where it stands; the next load sorts it.
    QCOMPARE(w.cities()->currentRow(), row);
    QCOMPARE(w.cities()->item(row)->text(), name);
    // The edit box keeps the text as typed, with its spaces or surplus characters; only the list
    // entry shows the name in its final form.
    QCOMPARE(w.text(QStringLiteral("txtCityNameEdit")), typed);
    QCOMPARE(w.text(QStringLiteral("txtCityIndex")), QString::number(kNapoli));

    QVERIFY(w.store({0}));
    const QByteArray after = w.fileBytes();
    // Lengths are counted in encoded bytes: the five characters of ナポリ王国 take 10, so the closing 0
    // byte stands at offset 10.
    const QByteArray encoded = Sample::sjis(name);
    const qint64 p = w.pos(kNapoli);
    QCOMPARE(after.mid(p, encoded.size()), encoded);
    QCOMPARE(Sample::u8(after, p + encoded.size()), quint8(0));
    // Only the name and its 0 byte are written; what the field held behind them stays. Ten wide
    // characters end with the 0 at offset 20, just before the owner at 21.
    QCOMPARE(strayChanges(w.before, after, within({{p, int(encoded.size()) + 1}})),
             QList<qint64>());
    // The store shows the renamed city again, at its sorted place.
    QCOMPARE(w.cities()->currentItem()->text(), name);
    QCOMPARE(w.text(QStringLiteral("txtCityIndex")), QString::number(kNapoli));
}

void TestCityPage::renameRefusals_data()
{
    QTest::addColumn<QString>("typed");

    // A city's present name counts as used too, so typing it again is refused.
    QTest::newRow("its own name") << "ナポリ";
    QTest::newRow("another city's name") << "パリ";
    QTest::newRow("another city's name with spaces") << " パリ ";
    // Eleven characters are cut to ten before the comparison, and the ten that remain are the name
    // of another city.
    QTest::newRow("cut to another city's name") << "コンスタンティノポリス";
}

void TestCityPage::renameRefusals()
{
    QFETCH(QString, typed);

    CityWindow w(Sample::makeSample(SampleEdition::Pk));
    QVERIFY(w.select(kNapoli));
    // Taken before the attempt, to show that a refused name changes no entry.
    const QStringList entries = w.entries();
    w.rename(typed);
    QCOMPARE(w.prompts().messages, QStringList{kUsedName});
    QCOMPARE(w.entries(), entries);
    // The refusal must leave nothing behind in the record, which a store of the page would
    // otherwise bring into the file.
    QVERIFY(w.store({0}));
    QCOMPARE(w.fileBytes(), w.before);
}

void TestCityPage::renameToEmptySkipsTheCity()
{
    CityWindow w(Sample::makeSample(SampleEdition::Plain));
    const qint64 p = w.pos(kNapoli);
    QVERIFY(w.select(kNapoli));
    const QStringList entries = w.entries();
    // This edit is made before the refused rename and must still be there for the store.
    w.typeNumber(QStringLiteral("uctMoney"), QStringLiteral("123"));
    // An unnamed city is never written, so the store would drop the city's
    // edits without a word: the empty name is refused.
    w.rename(QStringLiteral("   "));
    QCOMPARE(w.prompts().messages, QStringList{QStringLiteral("名前を空にすることはできません。")});
    QCOMPARE(w.entries(), entries);

    QVERIFY(w.store({0}));
    // The city kept its name, so it is written, and the money typed before the refusal arrives in
    // the file.
    QCOMPARE(Sample::u16(w.fileBytes(), p + kMoney), quint16(123));
}

void TestCityPage::renameThatMovesTheTableIsNotStored_data()
{
    QTest::addColumn<SampleEdition>("edition");
    // Whether Napoli afterwards takes the name that the first city gave up.
    QTest::addColumn<bool>("anchorToAnother");

    // The next load finds the city table by the first "ロンドン" (in the PK
    // edition by "パリ" when there is none).
    QTest::newRow("plain, first city renamed") << SampleEdition::Plain << false;
    QTest::newRow("pk, another city takes the first one's name") << SampleEdition::Pk << true;
}

void TestCityPage::renameThatMovesTheTableIsNotStored()
{
    QFETCH(SampleEdition, edition);
    QFETCH(bool, anchorToAnother);

    CityWindow w(Sample::makeSample(edition));
    // Kept from the sample, since the list no longer holds the name once city 0 is renamed.
    const QString london = w.sample.cityNames.at(0);
    QVERIFY(w.select(0));
    // This must come first: while city 0 still bears the name, giving it to Napoli would be
    // refused as already used.
    w.rename(QStringLiteral("倫敦"));
    if (anchorToAnother) {
        QVERIFY(w.select(kNapoli));
        w.rename(london);
    }
    // Both renames are accepted; it is the store that has to refuse.
    QCOMPARE(w.prompts().messages, QStringList());
    QVERIFY(!w.store({0}));
    const QString refusal = FileErrorSummary(FileErrorKind::TablesMoved);
    QCOMPARE(w.prompts().messages, QStringList{refusal});
    // The refusal comes before anything is written, so the file is the same byte for byte.
    QCOMPARE(w.fileBytes(), w.before);
}

void TestCityPage::coloursFollowValidity()
{
    const QPalette system = QApplication::palette();
    const QColor window = system.color(QPalette::Active, QPalette::Base);
    const QColor face = system.color(QPalette::Active, QPalette::Button);
    // If the two colours were equal, the comparisons below could not tell a valid file from an
    // invalid one.
    QVERIFY(window != face);
    // The first and the last culture field stand for all ten.
    const QStringList coloured = {QStringLiteral("uctBougyodo"),   QStringLiteral("uctMoney"),
                                  QStringLiteral("uctFood"),       QStringLiteral("uctHeiryoku"),
                                  QStringLiteral("uctBunkado(0)"), QStringLiteral("uctBunkado(9)")};

    CityWindow valid(Sample::makeSample(SampleEdition::Plain));
    QCOMPARE(valid.cities()->palette().color(QPalette::Base), window);
    for (const QString &field : coloured) {
        QCOMPARE(valid.find<uctUDText>(field)->BackColor(), window);
    }

    // General 0 without a name: the file is not valid.
    Sample::SampleFile sample = Sample::makeSample(SampleEdition::Plain);
    // A 0 as the first byte ends the name at once, so general 0 has an empty one.
    Sample::putU8(sample.bytes, sample.layout.generalBase, 0);
    CityWindow invalid(sample);
    QCOMPARE(invalid.cities()->palette().color(QPalette::Base), face);
    for (const QString &field : coloured) {
        QCOMPARE(invalid.find<uctUDText>(field)->BackColor(), face);
    }
    // The member fields do not take part in the colouring and keep the window colour even for an
    // invalid file.
    QCOMPARE(invalid.find<uctUDText>(QStringLiteral("uctSyozokuBNo(0)"))->BackColor(), window);
    QVERIFY(invalid.cities()->count() > 0); // the list stays filled
}

QTEST_MAIN(TestCityPage)
#include "tst_citypage.moc"
