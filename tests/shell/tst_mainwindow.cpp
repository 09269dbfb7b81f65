#include "IniFile.h"
#include "MainWindow.h"
#include "SampleUserFile.h"
#include "UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

namespace {

// Answers the program's questions in place of the user.
class ScriptedPrompts : public UserPrompts
{
public:
    void showMessage(const QString &text) override { messages << text; }
    QString chooseUserFile(const QString &fileName, const QString &filter,
                           const QString &initialFolder) override
    {
        dialogCalls << QStringList{fileName, filter, initialFolder};
        if (answers.empty()) {
            return QString();
        }
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList messages;
    QList<QStringList> dialogCalls;
    std::deque<QString> answers; // an empty text cancels
};

const QString kPlainFilter = QStringLiteral("無印ユーザーファイル (User*.vz)|User*.vz");
const QString kPkFilter = QStringLiteral("PKユーザーファイル(User*.vzp)|User*.vzp");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWithoutSettings();
    void startLoadsRememberedFile_data();
    void startLoadsRememberedFile();
    void editionMenuChoosesFilterOnly();
    void settingsRoundTrip();
    void reloadDiscardsUncommittedEdit();
    void storeRegionSphereAndName();
    void storeWithoutTargetsTouchesNothing();
    void storeRefusedWhenFileChangedOnDisk();
    void storeRefusedWhenFileRemoved();
    void invalidFileDisablesPages();
    void missingStandbyPatternLoadsTheRest();
    void shortFileIsRefused();
    void renameToUsedNameIsRefused();
    void versionDialogDisablesMainWindow();

private:
    // Writes a sample user file and a settings file naming it, then starts a window.
    MainWindow *startWith(const Sample::SampleFile &sample, const QString &fileName,
                          const QString &mode = QStringLiteral("0"));
    MainWindow *startWithout();
    template <typename T> T *find(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w) {
            qWarning("no control %s", qPrintable(name));
        }
        return w;
    }
    void click(const QString &button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void trigger(const QString &action) { find<QAction>(action)->trigger(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;
    QString m_ini;
    QString m_userFile;
};

void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_ini = m_dir->filePath(QStringLiteral("vz4editor.ini"));
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    m_prompts.reset();
    m_dir.reset();
}

MainWindow *TestMainWindow::startWith(const Sample::SampleFile &sample, const QString &fileName,
                                      const QString &mode)
{
    m_userFile = m_dir->filePath(fileName);
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    if (!sample.writeTo(m_userFile)) {
        qWarning("cannot write the sample");
    }
    SetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), m_userFile);
    SetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), mode);
    return startWithout();
}

MainWindow *TestMainWindow::startWithout()
{
    m_window = std::make_unique<MainWindow>(MainWindow::Options{m_prompts.get(), m_ini});
    m_window->start();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        qWarning("the window was not shown");
    }
    return m_window.get();
}

void TestMainWindow::firstStartWithoutSettings()
{
    startWithout();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("タルメリア4エディタ"));
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdRead"))->isEnabled());
    QVERIFY(find<QAction>(QStringLiteral("Normal"))->isChecked());
    QVERIFY(!find<QAction>(QStringLiteral("PK"))->isChecked());
    QVERIFY(m_prompts->dialogCalls.isEmpty());
    QVERIFY(m_prompts->messages.isEmpty());

    // The dialog offers plain user files; cancelling changes nothing.
    trigger(QStringLiteral("open"));
    QCOMPARE(m_prompts->dialogCalls.size(), 1);
    QCOMPARE(m_prompts->dialogCalls.at(0).at(1), kPlainFilter);
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());

    // Closing writes all four keys, the file path empty.
    m_window->close();
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), QStringLiteral("x")),
             QStringLiteral("0"));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QStringLiteral("x")),
             QString());
    QVERIFY(!GetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Left"), QString()).isEmpty());
    QVERIFY(!GetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Top"), QString()).isEmpty());
}

void TestMainWindow::startLoadsRememberedFile_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << Sample::Edition::Plain << QStringLiteral("User1.vz");
    QTest::newRow("pk") << Sample::Edition::Pk << QStringLiteral("User2.vzp");
}

void TestMainWindow::startLoadsRememberedFile()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, fileName);
    const Sample::SampleFile sample = Sample::makeSample(edition);
    startWith(sample, fileName);

    QCOMPARE(m_window->windowTitle(), QStringLiteral("タルメリア4エディタ [") + fileName + QLatin1Char(']'));
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());

    // The region page shows region 0.
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    QCOMPARE(list->count(), 56);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenIndex"))->text(), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenNo"))->text(), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenName"))->text(), sample.regionNames.at(0));
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    const int code = Sample::u8(sample.bytes, sample.layout.regionBase + 16);
    QCOMPARE(sphere->currentData().toInt(), code);

    // The origin-region lists of the general and queen pages come from the file.
    for (const QString &name : {QStringLiteral("cmbManChiiki"), QStringLiteral("cmbChiiki")}) {
        auto *combo = find<QComboBox>(name);
        QCOMPARE(combo->count(), 56);
        QCOMPARE(combo->itemText(5), QStringLiteral("05:") + sample.regionNames.at(5));
        QCOMPARE(combo->itemData(55).toInt(), 55);
        // Filled, not chosen: the general and queen pages select in them.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->currentText().isEmpty());
    }
}

void TestMainWindow::editionMenuChoosesFilterOnly()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    trigger(QStringLiteral("PK"));
    QVERIFY(find<QAction>(QStringLiteral("PK"))->isChecked());
    QVERIFY(!find<QAction>(QStringLiteral("Normal"))->isChecked());

    // A file named User1.vz is still read as the plain edition.
    const QString other = m_dir->filePath(QStringLiteral("other/User1.vz"));
    QDir().mkpath(QFileInfo(other).absolutePath());
    Sample::SampleFile second = Sample::makeSample(Sample::Edition::Plain, 7);
    QVERIFY(second.writeTo(other));
    m_prompts->answers.push_back(other);
    trigger(QStringLiteral("open"));
    QCOMPARE(m_prompts->dialogCalls.last().at(1), kPkFilter);
    QCOMPARE(m_window->currentFilePath(), other);
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->item(1)->text(), second.regionNames.at(1));
    QVERIFY(m_prompts->messages.isEmpty());

    trigger(QStringLiteral("Normal"));
    trigger(QStringLiteral("open"));
    QCOMPARE(m_prompts->dialogCalls.last().at(1), kPlainFilter);
    // The dialog opens in the current file's folder.
    QCOMPARE(m_prompts->dialogCalls.last().at(2), QFileInfo(other).absolutePath());
}

void TestMainWindow::settingsRoundTrip()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    startWith(sample, QStringLiteral("セーブ/第二章/User3.vzp"), QStringLiteral("7"));
    QVERIFY(find<QAction>(QStringLiteral("PK"))->isChecked());
    QCOMPARE(m_window->currentFilePath(), m_userFile);
    QVERIFY(m_window->windowTitle().endsWith(QStringLiteral("[User3.vzp]")));

    m_window->move(200, 150);
    m_window->close();
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), QString()),
             QStringLiteral("1"));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
             m_userFile);

    // The next start opens where the window was closed.
    const QPoint closedAt = m_window->pos();
    m_window.reset();
    startWithout();
    QCOMPARE(m_window->pos(), closedAt);
    QCOMPARE(m_window->currentFilePath(), m_userFile);
}

void TestMainWindow::reloadDiscardsUncommittedEdit()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    const int stored = sphere->currentData().toInt();
    sphere->setCurrentIndex(stored == 3 ? 4 : 3);
    click(QStringLiteral("cmdRead"));
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->currentRow(), 0);
    QCOMPARE(sphere->currentData().toInt(), stored);
}

void TestMainWindow::storeRegionSphereAndName()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    startWith(sample, QStringLiteral("User1.vzp"));
    const QByteArray before = readAll(m_userFile);
    const qint64 base = sample.layout.regionBase;

    // Region 0: a new culture sphere, committed by the store itself.
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    const int oldCode = sphere->currentData().toInt();
    const int newCode = oldCode == 6 ? 2 : 6;
    sphere->setCurrentIndex(sphere->findData(newCode));

    // Region 3: a new name, then region 3 stays shown.
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    list->setCurrentRow(3);
    find<QLineEdit>(QStringLiteral("txtBunkakenName"))->setText(QStringLiteral("  新天地アイウエオ"));
    click(QStringLiteral("cmdBunkakenChange"));
    QCOMPARE(list->item(3)->text(), QStringLiteral("新天地アイ"));

    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});

    const QByteArray after = readAll(m_userFile);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(Sample::u8(after, base + 16), quint8(newCode));
    const QByteArray name = Sample::sjis(QStringLiteral("新天地アイ"));
    QCOMPARE(after.mid(base + 3 * 20, name.size()), name);
    QCOMPARE(Sample::u8(after, base + 3 * 20 + name.size()), quint8(0));
    // Only name fields and culture sphere bytes of regions may differ.
    for (qint64 i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) {
            continue;
        }
        const qint64 rel = i - base;
        const bool inRegion = rel >= 0 && rel < 56 * 20 && rel % 20 <= 16;
        QVERIFY2(inRegion, qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }

    // The reload shows the stored values; the region page shows its first entry again.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(sphere->currentData().toInt(), newCode);
    QCOMPARE(list->item(3)->text(), QStringLiteral("新天地アイ"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbManChiiki"))->itemText(3), QStringLiteral("03:新天地アイ"));
}

void TestMainWindow::storeWithoutTargetsTouchesNothing()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    const QDateTime modified = QFileInfo(m_userFile).lastModified();
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages,
             QStringList{QStringLiteral(
                 "書換対象のチェックがすべて外れているため、書き換える内容がありません。")});
    QCOMPARE(QFileInfo(m_userFile).lastModified(), modified);
    QCOMPARE(readAll(m_userFile), sample.bytes);
}

void TestMainWindow::storeRefusedWhenFileChangedOnDisk()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    // The game saves into the file meanwhile.
    QByteArray changed = sample.bytes;
    changed[500000] = char(changed[500000] ^ 0x5A);
    {
        QFile f(m_userFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(changed);
    }
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    sphere->setCurrentIndex(sphere->currentIndex() == 1 ? 2 : 1);
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));

    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY(m_prompts->messages.at(0) != QStringLiteral("書込完了!!"));
    QCOMPARE(readAll(m_userFile), changed);
    // The page keeps the edit.
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->currentRow(), 0);
}

void TestMainWindow::storeRefusedWhenFileRemoved()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    QVERIFY(QFile::remove(m_userFile));
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY(m_prompts->messages.at(0) != QStringLiteral("書込完了!!"));
    QVERIFY(!QFileInfo::exists(m_userFile));
}

void TestMainWindow::invalidFileDisablesPages()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    Sample::putU8(sample.bytes, sample.layout.generalBase, 0); // general 0 unnamed
    startWith(sample, QStringLiteral("User1.vz"));
    QCOMPARE(m_prompts->messages,
             QStringList{QStringLiteral("このシナリオデータは有効ではありません。")});
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdRead"))->isEnabled());
    // The lists are filled all the same.
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 56);
}

void TestMainWindow::missingStandbyPatternLoadsTheRest()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    Sample::removeStandbyPattern(sample);
    startWith(sample, QStringLiteral("User1.vzp"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("待機武将のアドレスが見つかりません。")});
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 56);

    // Standby generals and countries cannot be written; the rest can.
    m_prompts->messages.clear();
    find<QCheckBox>(QStringLiteral("ckWrite(8)"))->setChecked(true);
    find<QCheckBox>(QStringLiteral("ckWrite(5)"))->setChecked(true);
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages.size(), 3); // the reload's standby message, the skipped tables, done
    QCOMPARE(m_prompts->messages.at(0), QStringLiteral("待機武将のアドレスが見つかりません。"));
    QVERIFY(m_prompts->messages.at(1).contains(QStringLiteral("待機武将")));
    QVERIFY(m_prompts->messages.at(1).contains(QStringLiteral("国")));
    QCOMPARE(m_prompts->messages.at(2), QStringLiteral("書込完了!!"));
    QCOMPARE(readAll(m_userFile), sample.bytes);
}

void TestMainWindow::shortFileIsRefused()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    sample.bytes.truncate(900000); // the play-country copies lie beyond the end
    startWith(sample, QStringLiteral("User1.vzp"));
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 0);
}

void TestMainWindow::renameToUsedNameIsRefused()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *name = find<QLineEdit>(QStringLiteral("txtBunkakenName"));
    // Its own name, and another region's name.
    for (const QString &used : {sample.regionNames.at(0), sample.regionNames.at(9)}) {
        m_prompts->messages.clear();
        name->setText(used);
        click(QStringLiteral("cmdBunkakenChange"));
        QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("その名前は既に使われています。")});
        QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->item(0)->text(), sample.regionNames.at(0));
    }
}

void TestMainWindow::versionDialogDisablesMainWindow()
{
    startWithout();
    trigger(QStringLiteral("version"));
    QWidget *about = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmAbout") && w->isVisible()) {
            about = w;
        }
    }
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("Version情報"));
    QVERIFY(!m_window->isEnabled());
    auto *back = about->findChild<QPushButton *>();
    QVERIFY(back);
    QCOMPARE(back->text(), QStringLiteral("戻る"));
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_VERIFY(m_window->isEnabled());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
