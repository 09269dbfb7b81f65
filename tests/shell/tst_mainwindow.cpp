/*
 * Drives the editor's main window from outside, by control names, menu actions, keys and mouse
 * events, and checks captions, enabled states, recorded messages, the settings file and the bytes
 * of the user file. A test lays sample files and settings into a temporary folder, starts a window
 * on them, acts, and then compares the results. Dialogs and message boxes are answered and
 * recorded by a scripted object handed to the window, so nothing blocks. Folder, prompts and
 * window live in members that are built anew around each test function and each data row. Tests
 * that need an unusual start build the window themselves; a few at the end test the real dialog
 * class without a main window.
 */
#include "shell/CommandLine.h"
#include "shell/DialogPrompts.h"
#include "shell/IniFile.h"
#include "shell/LocalPath.h"
#include "shell/MainWindow.h"
#include "shell/text/FileErrorText.h"
#include "support/core/SampleUserFile.h"
#include "support/widgets/ComboShows.h"
#include "support/widgets/OpenTabs.h"
#include "support/widgets/ScriptedPrompts.h"
#include "support/widgets/ShownTitle.h"
#include "support/widgets/StartSettings.h"
#include "userfile/PlatformFile.h"
#include "userfile/UserFileBackup.h"
#include "userfile/UserFileIo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace vz4;

// The column of expected answers in questionBoxHasSaveDiscardCancel_data carries this enum through
// Qt's metatype system. The macro has to stand at global scope, which is why it comes before the
// unnamed namespace.
Q_DECLARE_METATYPE(UserPrompts::Answer)
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Description and pattern are joined by "|", the form the window hands to the prompts;
// dialogFilterInQtForm covers the conversion for Qt's own dialog. Texts are compared whole, so
// spacing counts: the plain description has a space before the bracket.
const QString kPlainFilter = QStringLiteral("無印ユーザーファイル (User*.vz)|User*.vz");
// Unlike the plain filter, this one has no space before the bracket, and the converted form must
// keep it that way.
const QString kPkFilter = QStringLiteral("PKユーザーファイル(User*.vzp)|User*.vzp");

// Gives the whole content, or an empty array if the file cannot be opened. A comparison with
// sample bytes therefore fails cleanly when the file is missing, but an empty result does not tell
// a missing file from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. A slot ending in _data
// is not a test itself: it fills the table of rows for the slot with the same name, which then
// runs once for each row. Helpers have to stay out of the slots section, or they would be run as
// tests too.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWithoutSettings();
    void frameHoldsEveryTabButtonAndWriteTarget();
    void startLoadsRememberedFile_data();
    void startLoadsRememberedFile();
    void startWithRememberedFileGone();
    void commandLineFileReplacesRemembered_data();
    void commandLineFileReplacesRemembered();
    void droppedUserFileOpens();
    void reloadOfDeletedFile_data();
    void reloadOfDeletedFile();
    void editionMenuChoosesFilterOnly();
    void settingsRoundTrip();
    void closeCommandsWriteSettings_data();
    void closeCommandsWriteSettings();
    void positionIsKeptInTwips();
    void unwritableSettingsReportedOnce();
    void unusableSettingsFileIgnored_data();
    void unusableSettingsFileIgnored();
    void reloadDiscardsUncommittedEdit();
    void keysRunTheFileCommands();
    void recentFilesRememberTheLastEight();
    void regionEditLivesUntilTheNextLoad();
    void storeRegionSphereAndName();
    void renameRegionStoresTheCutName_data();
    void renameRegionStoresTheCutName();
    void renameWithWaveDashStoresFullWidthTilde();
    void storeKeepsWhatThePageCannotShow();
    void storeWithoutTargetsTouchesNothing();
    void storesOfOneRunMakeOneBackup();
    void storeRefusedWhenFileChangedOnDisk();
    void storeRefusedWhenFileRemoved();
    void completionNamesBackupInFallbackFolder();
    void userFileNamedByItsBytes();
    void linkLoopHasItsOwnMessage();
    void invalidFileDisablesPages();
    void missingStandbyPatternLoadsTheRest();
    void plainFileWithoutLondonLeavesCitiesUnwritten();
    void shortFileIsRefused();
    void failedLoadShowsNothingOfTheEarlierFile_data();
    void failedLoadShowsNothingOfTheEarlierFile();
    void renameToUsedNameIsRefused();
    void versionDialogDisablesMainWindow_data();
    void versionDialogDisablesMainWindow();
    void messageBoxHasOneOkAndNoIcon();
    void questionBoxHasSaveDiscardCancel_data();
    void questionBoxHasSaveDiscardCancel();
    void dialogFilterInQtForm_data();
    void dialogFilterInQtForm();

private:
    // Writes a sample user file and a settings file naming it, then starts a window.
    MainWindow *startWith(const Sample::SampleFile &sample, const QString &fileName,
                          const QString &mode = QStringLiteral("0"));
    // Starts on whatever m_ini names at that moment, which may be a file that does not exist.
    // Calling it a second time in one test plays the next start of the program, with the settings
    // the earlier window left behind.
    MainWindow *startWithout();
    // Looks a control up by type and object name in the whole window, so find<QWidget> matches a
    // control of whatever widget class. The result is null for a wrong name or type; callers such
    // as click use the pointer at once, so the warning is what tells which control was meant.
    template <typename T> T *find(const QString &name) const
    {
        T *w = m_window->findChild<T *>(name);
        if (!w) {
            qWarning("no control %s", qPrintable(name));
        }
        return w;
    }
    // Sends real mouse events rather than calling the slot, so a disabled button does not react.
    // Tests that need an operation to run while its button is disabled have to call the window
    // directly.
    void click(const QString &button)
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
    // Runs the action as if chosen, without opening its menu or pressing its shortcut;
    // keysRunTheFileCommands covers the keys.
    void trigger(const QString &action) { find<QAction>(action)->trigger(); }

    // Folder, prompts and window are declared in this order because members are destroyed in
    // reverse: the window goes first, while the prompts it was given as a raw pointer and the
    // files it works on still exist.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;
    // Path of the settings file, given to the window at construction. A test may point it
    // elsewhere, but only before it starts a window.
    QString m_ini;
    // Set by startWith alone. Neither init nor cleanup empties it, and one test object serves the
    // whole run, so in a test that has not called startWith it still holds the path of an earlier
    // test.
    QString m_userFile;
};

// Runs before each test function and again before each data row, so no test sees files, settings
// or recorded messages of another. No settings file is created here: m_ini is just a path until a
// test or a closing window writes it.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure in init makes Qt Test leave out the test function itself, so no test runs without
    // its folder.
    QVERIFY(m_dir->isValid());
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_ini = m_dir->filePath(QStringLiteral("vz4editor.ini"));
}

void TestMainWindow::cleanup()
{
    // The order matters: the window holds a raw pointer to the prompts and works on files in the
    // folder. The folder goes last, and its removal takes the samples, settings and backups with
    // it.
    m_window.reset();
    m_prompts.reset();
    m_dir.reset();
}

MainWindow *TestMainWindow::startWith(const Sample::SampleFile &sample, const QString &fileName,
                                      const QString &mode)
{
    m_userFile = m_dir->filePath(fileName);
    // The name may carry subfolders, as "old.vzp/User6.vz" or "セーブ/第二章/User3.vzp" do, and writing
    // the sample needs them to exist.
    QDir().mkpath(QFileInfo(m_userFile).absolutePath());
    // QVERIFY cannot be used here, since on failure it returns without a value and this function
    // returns a pointer. A warning is logged instead, and the checks in the calling test fail
    // afterwards.
    if (!sample.writeTo(m_userFile)) {
        qWarning("cannot write the sample");
    }
    if (!WriteStartSettings(m_ini, m_userFile, mode)) {
        qWarning("cannot write the settings");
    }
    return startWithout();
}

// Builds, starts and shows a window on the current settings path. If a window is already there, it
// is destroyed by the assignment, that is, after the new one has been constructed; a test that
// wants the old one gone first resets m_window itself.
MainWindow *TestMainWindow::startWithout()
{
    m_window = std::make_unique<MainWindow>(MainWindow::Options{m_prompts.get(), m_ini});
    m_window->start();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        qWarning("the window was not shown");
    }
    // Has to run before controls on the pages are looked up. Tests that build their window by hand
    // make the same call before they read a page field.
    OpenEveryTab(m_window.get());
    return m_window.get();
}

// Starts with no settings file at all: bare caption, pages and both file buttons disabled, plain
// edition chosen, and neither a dialog nor a message, because a missing settings file is a normal
// first start.
void TestMainWindow::firstStartWithoutSettings()
{
    startWithout();
    QCOMPARE(ShownTitle(m_window.get()), QStringLiteral("タルメリア4エディタ"));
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
    // The default "x" differs from both expected values, so a key that was not written cannot
    // pass. This matters most for SaveFile, where the expected value is empty and an empty default
    // would hide a missing key.
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("x")),
             QStringLiteral("0"));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                        QStringLiteral("x")),
             QString());
    // Here the default is empty and the check is for some text, since the position itself depends
    // on where the window system put the window.
    QVERIFY(!GetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Left"), QString())
                 .isEmpty());
    QVERIFY(!GetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Top"), QString())
                 .isEmpty());
}

// Pins down the layout that the other tests rely on: tab order, object names, captions, shortcuts
// and the place of each write target. It runs without a user file, so it also sees the state of
// the controls before a first load.
void TestMainWindow::frameHoldsEveryTabButtonAndWriteTarget()
{
    startWithout();
    auto *tabs = find<QTabWidget>(QStringLiteral("stbForm"));
    const QStringList captions = {QStringLiteral("都市データ"), QStringLiteral("武将データ"),
                                  QStringLiteral("その他"), QStringLiteral("その他2"),
                                  QStringLiteral("その他3")};
    QCOMPARE(tabs->count(), captions.size());
    for (int t = 0; t < captions.size(); ++t) {
        QCOMPARE(tabs->tabText(t), captions.at(t));
    }
    // Captions with their mnemonics; the menu commands with their keys.
    QCOMPARE(find<QPushButton>(QStringLiteral("cmdUpdate"))->text(), QStringLiteral("書込(&S)"));
    QCOMPARE(find<QPushButton>(QStringLiteral("cmdRead"))->text(), QStringLiteral("再読込(&R)"));
    QCOMPARE(find<QPushButton>(QStringLiteral("cmdClose"))->text(), QStringLiteral("閉じる(&C)"));
    // The captions hold Japanese text as UTF-8 bytes and the names are plain ASCII, hence the two
    // different conversions in the loop below. An empty key sequence means that the action must
    // have no shortcut.
    struct Command
    {
        const char *name;
        const char *caption;
        QKeySequence keys;
    };
    const QList<Command> actions = {{"open", "開く(&O)", QKeySequence(Qt::CTRL | Qt::Key_O)},
                                    {"update", "書込(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
                                    {"read", "再読込(&R)", QKeySequence(Qt::Key_F5)},
                                    {"close", "終了(&X)", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                    {"Normal", "無印(&N)", QKeySequence()},
                                    {"PK", "PK(&P)", QKeySequence()},
                                    {"version", "バージョン(&V)", QKeySequence()}};
    for (const Command &c : actions) {
        auto *action = find<QAction>(QString::fromLatin1(c.name));
        QCOMPARE(action->text(), QString::fromUtf8(c.caption));
        QCOMPARE(action->shortcut(), c.keys);
    }
    QStringList menus;
    for (const QAction *menu : m_window->menuBar()->actions()) {
        menus << menu->text();
    }
    QCOMPARE(menus, QStringList({QStringLiteral("ファイル(&F)"), QStringLiteral("編集(&E)"),
                                 QStringLiteral("ヘルプ(&H)")}));
    // "書込" and "再読込" stand in the file menu as well, as the buttons do.
    QMenu *file = m_window->menuBar()->actions().first()->menu();
    QVERIFY(file->actions().contains(find<QAction>(QStringLiteral("update"))));
    QVERIFY(file->actions().contains(find<QAction>(QStringLiteral("read"))));
    QVERIFY(!find<QAction>(QStringLiteral("update"))->isEnabled());
    QVERIFY(!find<QAction>(QStringLiteral("read"))->isEnabled());

    // Each write target stands unchecked on the tab of its table.
    const int tabOf[9] = {0, 1, 2, 2, 2, 4, 3, 3, 3};
    for (int k = 0; k < 9; ++k) {
        auto *box = find<QCheckBox>(QStringLiteral("ckWrite(%1)").arg(k));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("書換対象"));
        QVERIFY(!box->isChecked());
        // The check asks for an ancestor, not the direct parent, because a box may sit inside a
        // frame on its tab, as ckWrite(6) does in the region frame.
        QVERIFY2(tabs->widget(tabOf[k])->isAncestorOf(box), qPrintable(box->objectName()));
    }

    // The region frame on "その他2" with its controls.
    auto *frame = find<QGroupBox>(QStringLiteral("fraBunkaken"));
    QCOMPARE(frame->title(), QStringLiteral("文化圏"));
    QVERIFY(tabs->widget(3)->isAncestorOf(frame));
    for (const QString &name : {QStringLiteral("lstBunkaken"), QStringLiteral("txtBunkakenName"),
                                QStringLiteral("cmdBunkakenChange"),
                                QStringLiteral("cmbBunkakenBunka"), QStringLiteral("txtBunkakenNo"),
                                QStringLiteral("txtBunkakenIndex"), QStringLiteral("ckWrite(6)")}) {
        QVERIFY2(frame->isAncestorOf(find<QWidget>(name)), qPrintable(name));
    }
    QStringList labels;
    for (const QLabel *label : frame->findChildren<QLabel *>()) {
        labels << label->text();
    }
    for (const QString &label :
         {QStringLiteral("地域名"), QStringLiteral("文化圏"), QStringLiteral("地域No")}) {
        QVERIFY2(labels.contains(label), qPrintable(label));
    }
    QCOMPARE(find<QPushButton>(QStringLiteral("cmdBunkakenChange"))->text(),
             QStringLiteral("名前変更"));
    QVERIFY(find<QComboBox>(QStringLiteral("cmbBunkakenBunka"))->isEditable());
    QVERIFY(find<QLineEdit>(QStringLiteral("txtBunkakenNo"))->isReadOnly());
    // isHidden is true for a field hidden on purpose. A test for "not visible" would prove
    // nothing, as controls on a tab that is not in front are invisible as well.
    QVERIFY(find<QLineEdit>(QStringLiteral("txtBunkakenIndex"))->isHidden());
    // With no file loaded the field holds -1 for "no region". A load turns it into the number of
    // the region shown, "0" at first and "4" once row 4 is chosen.
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenIndex"))->text(), QStringLiteral("-1"));

    // The origin-region lists stand where the general and queen pages will.
    QVERIFY(tabs->widget(1)->isAncestorOf(find<QComboBox>(QStringLiteral("cmbManChiiki"))));
    QVERIFY(tabs->widget(2)->isAncestorOf(find<QComboBox>(QStringLiteral("cmbChiiki"))));
}

// Each row gives an edition, the name the sample is written under, and the part of that name the
// caption must show. The names are chosen to upset the caption or the choice of edition.
void TestMainWindow::startLoadsRememberedFile_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("plain") << Sample::Edition::Plain << QStringLiteral("User1.vz")
                           << QStringLiteral("User1.vz");
    QTest::newRow("pk") << Sample::Edition::Pk << QStringLiteral("User2.vzp")
                        << QStringLiteral("User2.vzp");
    // A name brought from Windows: the caption shows what follows the "\".
    QTest::newRow("backslash") << Sample::Edition::Plain << QStringLiteral("save\\User4.vz")
                               << QStringLiteral("User4.vz");
    // Qt's mark of a modified window in a name shows as it is.
    QTest::newRow("mark in the name")
        << Sample::Edition::Plain << QStringLiteral("User[*]1.vz") << QStringLiteral("User[*]1.vz");
    // The caption puts the name in brackets, so this name and the closing "]" together read
    // "[User1.vz[*]": the end forms Qt's "[*]" mark although the name alone does not contain it.
    // Escaping the name before adding the brackets would miss this case.
    QTest::newRow("mark at the end")
        << Sample::Edition::Plain << QStringLiteral("User1.vz[*") << QStringLiteral("User1.vz[*");
    // The edition follows from the file's own name, in any case.
    QTest::newRow("pk upper case")
        << Sample::Edition::Pk << QStringLiteral("USER5.VZP") << QStringLiteral("USER5.VZP");
    QTest::newRow("plain in a folder named .vzp")
        << Sample::Edition::Plain << QStringLiteral("old.vzp/User6.vz")
        << QStringLiteral("User6.vz");
}

// Follows a start from the settings through to the filled pages: caption, enabled state, the first
// region and the two origin-region lists. Expected values come from the sample itself, so the same
// checks hold for both editions although their tables lie at different places.
void TestMainWindow::startLoadsRememberedFile()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, fileName);
    QFETCH(QString, shownName);
#ifdef Q_OS_WIN
    if (fileName.contains(QLatin1Char('*'))) {
        QSKIP("'*' cannot be part of a file name on Windows");
    }
#endif
    const Sample::SampleFile sample = Sample::makeSample(edition);
    startWith(sample, fileName);

    QCOMPARE(ShownTitle(m_window.get()),
             QStringLiteral("タルメリア4エディタ [") + shownName + QLatin1Char(']'));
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
    // A region takes 20 bytes: the name field fills bytes 0 to 15 and byte 16 is the culture
    // sphere code. Region n begins at regionBase + n * 20, so region 0 has its code at regionBase
    // + 16 and region 1 at regionBase + 36. Other tests compute their offsets in the same way.
    QVERIFY(showsCode(sphere, Sample::u8(sample.bytes, sample.layout.regionBase + 16)));

    // The origin-region lists of the general and queen pages come from the file.
    for (const QString &name : {QStringLiteral("cmbManChiiki"), QStringLiteral("cmbChiiki")}) {
        auto *combo = find<QComboBox>(name);
        QCOMPARE(combo->count(), 56);
        // Entries are labelled with a two-digit number, a colon and the name, while the region
        // number itself is kept as item data. Entry 5 reads "05:" and its name; entry 55 carries
        // the number 55.
        QCOMPARE(combo->itemText(5), QStringLiteral("05:") + sample.regionNames.at(5));
        QCOMPARE(combo->itemData(55).toInt(), 55);
    }
}

void TestMainWindow::commandLineFileReplacesRemembered_data()
{
    QTest::addColumn<Sample::Edition>("edition");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << Sample::Edition::Plain << QStringLiteral("User7.vz");
    QTest::newRow("pk") << Sample::Edition::Pk << QStringLiteral("User8.vzp");
}

// The settings name one file and the command line another, and both exist, so the result shows
// which of the two wins. The test also covers the three forms of the argument: a relative path, no
// argument, and a file URL.
void TestMainWindow::commandLineFileReplacesRemembered()
{
    QFETCH(Sample::Edition, edition);
    QFETCH(QString, fileName);

    const QString remembered = m_dir->filePath(QStringLiteral("User1.vz"));
    QVERIFY(Sample::makeSample(Sample::Edition::Plain).writeTo(remembered));
    QVERIFY(
        SetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), remembered));
    const Sample::SampleFile named = Sample::makeSample(edition);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("named")));
    const QString path = m_dir->filePath(QStringLiteral("named/") + fileName);
    QVERIFY(named.writeTo(path));

    // A path relative to the working folder, as typed in a terminal.
    const QString relative = QDir::current().relativeFilePath(path);
    const QString userFile = UserFileFromCommandLine({QStringLiteral("vz4editor"), relative});
    QCOMPARE(userFile, QFileInfo(path).absoluteFilePath());
    QVERIFY(UserFileFromCommandLine({QStringLiteral("vz4editor")}).isEmpty());
    QCOMPARE(UserFileFromCommandLine(
                 {QStringLiteral("vz4editor"), QUrl::fromLocalFile(path).toString()}),
             userFile);

    // Built by hand because startWithout calls start with no argument, and the path from the
    // command line has to go in there.
    m_window = std::make_unique<MainWindow>(MainWindow::Options{m_prompts.get(), m_ini});
    m_window->start(userFile);
    QCOMPARE(m_window->currentFilePath(), userFile);
    QCOMPARE(ShownTitle(m_window.get()),
             QStringLiteral("タルメリア4エディタ [") + fileName + QLatin1Char(']'));
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    // Read as its name's edition: the names sit where that edition has them.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    OpenEveryTab(m_window.get());
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenName"))->text(), named.regionNames.at(0));

    m_window->close();
    // The file given on the command line takes the place of the remembered one, so the next plain
    // start would open it.
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
             userFile);
}

// Covers dropping on the window and on a text field inside it. The second case is the harder one,
// because a line edit takes dropped text itself unless the window steps in before it.
void TestMainWindow::droppedUserFileOpens()
{
    startWith(Sample::makeSample(Sample::Edition::Plain), QStringLiteral("User1.vz"));
    const Sample::SampleFile pk = Sample::makeSample(Sample::Edition::Pk);
    const QString pkPath = m_dir->filePath(QStringLiteral("User5.vzp"));
    QVERIFY(pk.writeTo(pkPath));
    const QString notes = m_dir->filePath(QStringLiteral("notes.txt"));
    // The content is a complete user file and just the name is wrong, so a refusal can come from
    // the name alone.
    QVERIFY(Sample::makeSample(Sample::Edition::Plain).writeTo(notes));

    // A file that is no user file is not taken.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(notes)});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &refused);
    QVERIFY(!refused.isAccepted());

    // Dropped on a name field: the file opens, the field does not take the path as text.
    QMimeData mime;
    // The text file comes first and the user file second, so the window must search the list
    // instead of looking at its first entry. The path is added as text too, which is what a line
    // edit would otherwise insert.
    mime.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(pkPath)});
    mime.setText(pkPath);
    auto *field = find<QLineEdit>(QStringLiteral("txtBunkakenName"));
    // A disabled or read-only field would not take the text anyway, and the unchanged text checked
    // below would then prove nothing.
    QVERIFY(field->isEnabled() && !field->isReadOnly());
    const QString before = field->text();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(field->text(), before);

    // Waits with the event loop running, so the test holds whether the file is opened inside the
    // drop event or shortly after it.
    QTRY_COMPARE(m_window->currentFilePath(), pkPath);
    QCOMPARE(ShownTitle(m_window.get()), QStringLiteral("タルメリア4エディタ [User5.vzp]"));
    QCOMPARE(field->text(), pk.regionNames.at(0));
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(m_prompts->dialogCalls.isEmpty());
}

// The settings name a file in a folder that was never made. The window must start as if nothing
// were remembered, with no message and no dialog, and must forget the path.
void TestMainWindow::startWithRememberedFileGone()
{
    SetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
               m_dir->filePath(QStringLiteral("gone/User1.vz")));
    startWithout();
    QVERIFY(m_prompts->dialogCalls.isEmpty());
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(m_window->currentFilePath(), QString());
    QCOMPARE(ShownTitle(m_window.get()), QStringLiteral("タルメリア4エディタ"));
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdRead"))->isEnabled());

    // The dialog's file name was emptied with the path; cancelling it changes nothing.
    trigger(QStringLiteral("open"));
    QCOMPARE(m_prompts->dialogCalls.size(), 1);
    QCOMPARE(m_prompts->dialogCalls.at(0).at(0), QString());
    // With no current file there is no folder to start from, so the dialog is expected to open in
    // the program's own folder. When a file is open, its folder is used instead.
    QCOMPARE(m_prompts->dialogCalls.at(0).at(2), QCoreApplication::applicationDirPath());
    m_window->close();
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                        QStringLiteral("x")),
             QString());
}

// The two rows differ in what the user does in the dialog that comes up when the file to reload
// has gone.
void TestMainWindow::reloadOfDeletedFile_data()
{
    QTest::addColumn<bool>("chooseOther");
    QTest::newRow("cancelled") << false;
    QTest::newRow("other file chosen") << true;
}

// A reload that does not find its file asks for another one. A chosen file is loaded as usual; a
// cancel empties the current path and disables the pages but leaves their content and the caption
// standing.
void TestMainWindow::reloadOfDeletedFile()
{
    QFETCH(bool, chooseOther);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    // Row 4 makes the two outcomes distinguishable: a load puts the list back to row 0, while a
    // cancel must leave it on row 4.
    list->setCurrentRow(4);

    Sample::SampleFile second = Sample::makeSample(Sample::Edition::Plain, 5);
    // putName changes the bytes alone and is given no access to second.regionNames, so the check
    // further down compares with the literal name. The offset is that of region 1.
    Sample::putName(second.bytes, second.layout.regionBase + 1 * 20, QStringLiteral("新大陸"));
    const QString other = m_dir->filePath(QStringLiteral("other/User2.vz"));
    QDir().mkpath(QFileInfo(other).absolutePath());
    QVERIFY(second.writeTo(other));

    QVERIFY(QFile::remove(m_userFile));
    // An empty answer stands for a cancelled dialog.
    m_prompts->answers.push_back(chooseOther ? other : QString());
    click(QStringLiteral("cmdRead"));
    QCOMPARE(m_prompts->dialogCalls.size(), 1);
    // The dialog is offered the missing file's name and folder, which helps when the file was only
    // renamed or moved nearby.
    QCOMPARE(m_prompts->dialogCalls.at(0).at(0), m_userFile);
    QCOMPARE(m_prompts->dialogCalls.at(0).at(2), QFileInfo(m_userFile).absolutePath());
    QVERIFY(m_prompts->messages.isEmpty());

    if (chooseOther) {
        QCOMPARE(m_window->currentFilePath(), other);
        QCOMPARE(ShownTitle(m_window.get()), QStringLiteral("タルメリア4エディタ [User2.vz]"));
        QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
        QVERIFY(find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
        QCOMPARE(list->item(1)->text(), QStringLiteral("新大陸"));
        QCOMPARE(list->currentRow(), 0);
        return;
    }
    // Cancelled: disabled pages that keep what they showed, under the old caption.
    QCOMPARE(m_window->currentFilePath(), QString());
    QCOMPARE(ShownTitle(m_window.get()), QStringLiteral("タルメリア4エディタ [User1.vz]"));
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdRead"))->isEnabled());
    QCOMPARE(list->count(), 56);
    QCOMPARE(list->item(1)->text(), sample.regionNames.at(1));
    QCOMPARE(list->currentRow(), 4);
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenIndex"))->text(), QStringLiteral("4"));
    // Closing writes the emptied path.
    m_window->close();
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                        QStringLiteral("x")),
             QString());
}

// The edition menu decides which filter the open dialog shows. How a file is read follows from its
// name, so a ".vz" file opens as plain even while PK is checked; the region name read from it
// confirms the right table position.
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
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->item(1)->text(),
             second.regionNames.at(1));
    QVERIFY(m_prompts->messages.isEmpty());

    trigger(QStringLiteral("Normal"));
    // No answer is queued this time, so the dialog counts as cancelled and the current file stays.
    // Just the recorded filter and folder are of interest.
    trigger(QStringLiteral("open"));
    QCOMPARE(m_prompts->dialogCalls.last().at(1), kPlainFilter);
    // The dialog opens in the current file's folder.
    QCOMPARE(m_prompts->dialogCalls.last().at(2), QFileInfo(other).absolutePath());
}

// Closes and starts again on the same settings: edition, path and position must come back. The
// path holds Japanese folder names, so it also checks that such text survives being written and
// read.
void TestMainWindow::settingsRoundTrip()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    // The mode 7 is neither 0 nor 1: the window takes it as PK, and closing writes it back as 1.
    startWith(sample, QStringLiteral("セーブ/第二章/User3.vzp"), QStringLiteral("7"));
    QVERIFY(find<QAction>(QStringLiteral("PK"))->isChecked());
    QCOMPARE(m_window->currentFilePath(), m_userFile);
    QVERIFY(ShownTitle(m_window.get()).endsWith(QStringLiteral("[User3.vzp]")));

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

// The button and the menu command are two ways to close, and both must end in the same written
// settings.
void TestMainWindow::closeCommandsWriteSettings_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("閉じる") << false;
    QTest::newRow("終了") << true;
}

void TestMainWindow::closeCommandsWriteSettings()
{
    QFETCH(bool, byMenu);
    // A PK file is open while the menu is set to plain. The expected mode is 0, which shows that
    // the menu's choice is stored and not the edition of the open file.
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    startWith(sample, QStringLiteral("User1.vzp"), QStringLiteral("1"));
    trigger(QStringLiteral("Normal"));
    if (byMenu) {
        trigger(QStringLiteral("close"));
    } else {
        click(QStringLiteral("cmdClose"));
    }
    QVERIFY(!m_window->isVisible());
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), QString()),
             QStringLiteral("0"));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
             m_userFile);
}

// The position is stored in twips, 1440 to the inch, so pixels = twips * dpi / 1440. At 96 dpi the
// stored 1500 and 3000 become the pixels 100 and 200, and on closing the pixels 240 and 120 become
// 3600 and 1800. The horizontal dpi is used for both axes, and both directions round to the
// nearest whole number.
void TestMainWindow::positionIsKeptInTwips()
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    SetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Left"),
               QStringLiteral("1500"));
    SetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Top"),
               QStringLiteral("3000"));
    startWithout();
    QCOMPARE(m_window->pos(), QPoint(qRound(1500 * dpi / 1440), qRound(3000 * dpi / 1440)));

    m_window->move(240, 120);
    m_window->close();
    QCOMPARE(GetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Left"), QString()),
             QString::number(qRound(240 * 1440 / dpi)));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("WindowPosition"), QStringLiteral("Top"), QString()),
             QString::number(qRound(120 * 1440 / dpi)));
}

// A failed write of the settings is reported when the window closes, and a second close must not
// report it again. Starting has to stay silent, since the settings file simply does not exist yet.
void TestMainWindow::unwritableSettingsReportedOnce()
{
    // A file where the settings' folder should be: nothing can be written.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The path now runs through "blocker", which is a regular file, so no folder can be made
    // there. This works even for a user whose rights would get past a write-protected folder.
    m_ini = blocker + QStringLiteral("/vz4editor.ini");
    startWithout();
    QVERIFY(m_prompts->messages.isEmpty());

    m_window->close();
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY(m_prompts->messages.at(0).contains(QDir::toNativeSeparators(m_ini)));
    m_window->close();
    QCOMPARE(m_prompts->messages.size(), 1);
}

// Each row names a kind of settings file and a piece of text that the message must contain as the
// reason.
void TestMainWindow::unusableSettingsFileIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("通常のファイルではない");
    QTest::newRow("link to /dev/zero")
        << QStringLiteral("zero") << QStringLiteral("通常のファイルではない");
    QTest::newRow("over 1 MiB") << QStringLiteral("large") << QStringLiteral("大きすぎる");
}

// Whatever the settings path holds, the window starts: a settings file that
// is no regular file, or is too large, is reported, read as no settings, and
// left as it is when the window closes.
void TestMainWindow::unusableSettingsFileIgnored()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QByteArray large;
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading waits until something opens it for writing. The window
        // therefore has to look at the kind of file before opening it; otherwise this row would
        // hang instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(m_ini).constData(), 0644), 0);
    } else if (kind == QLatin1String("zero")) {
        // Reading /dev/zero never reaches an end, so an attempt to read it whole would not finish
        // either. It is reached through a link, which also shows that the link's target is what
        // counts.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_ini));
    } else {
        // The file begins with a valid mode=1 and is then filled up with a long comment line. The
        // 20 bytes before the filler and the line end after it bring it to 21 bytes over the
        // limit. Had the beginning been read all the same, PK would be checked below instead of
        // plain.
        large = "[AppSetting]\nmode=1\n" + QByteArray(kSettingsSizeLimit, ';') + '\n';
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(large) == large.size());
    }

    startWithout();
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY2(m_prompts->messages.at(0).contains(why), qPrintable(m_prompts->messages.at(0)));
    QVERIFY(m_prompts->messages.at(0).endsWith(QDir::toNativeSeparators(m_ini)));
    QVERIFY(m_window->isVisible());
    QVERIFY(find<QAction>(QStringLiteral("Normal"))->isChecked());
    QCOMPARE(m_window->currentFilePath(), QString());

    m_window->close();
    // The message from the start is still the only one: closing neither writes the settings nor
    // complains a second time.
    QCOMPARE(m_prompts->messages.size(), 1);
    // The same object must still be in place. A writer that replaces the file by renaming a new
    // one over it would turn the FIFO or the link into a regular file, and these checks would
    // notice.
    const QFileInfo after(m_ini);
    if (kind == QLatin1String("fifo")) {
        QVERIFY(after.exists() && !after.isFile() && !after.isSymLink());
    } else if (kind == QLatin1String("zero")) {
        QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
    } else {
        QCOMPARE(readAll(m_ini), large);
    }
#else
    QSKIP("FIFOs and /dev/zero need POSIX");
#endif
}

// An edit in the sphere box that has not been committed by leaving the region must not survive a
// reload. Picking 3, or 4 if 3 is the stored value, makes the edit differ from the file.
void TestMainWindow::reloadDiscardsUncommittedEdit()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    const int stored = sphere->currentData().toInt();
    sphere->setCurrentIndex(stored == 3 ? 4 : 3);
    click(QStringLiteral("cmdRead"));
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->currentRow(), 0);
    QVERIFY(showsCode(sphere, stored));
}

// Runs the file commands by their keys, first with a file open and then without one. Keys go to
// the region list, a normal place for the focus, so the test also shows that the list does not
// swallow them.
void TestMainWindow::keysRunTheFileCommands()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    m_window->activateWindow();
    // Qt runs a window's shortcuts only while that window is active, so the keys below would do
    // nothing without this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget *focus = find<QListWidget>(QStringLiteral("lstBunkaken"));
    focus->setFocus();

    // F5 reads the file again: an edit not committed is gone.
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    const int stored = sphere->currentData().toInt();
    sphere->setCurrentIndex(stored == 3 ? 4 : 3);
    QTest::keyClick(focus, Qt::Key_F5);
    QVERIFY(showsCode(sphere, stored));

    // Ctrl+S stores: with no write target checked, it says so.
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY(m_prompts->messages.last().startsWith(QStringLiteral("書換対象のチェック")));
    // The menu's "書込" stores as the button does.
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    trigger(QStringLiteral("update"));
    QCOMPARE(m_prompts->messages.last(), QStringLiteral("書込完了!!"));

    // Ctrl+O shows the open dialog; Ctrl+Q closes the window.
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_prompts->dialogCalls.size(), 1);
    QTest::keyClick(find<QListWidget>(QStringLiteral("lstBunkaken")), Qt::Key_Q,
                    Qt::ControlModifier);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
             m_userFile);

    // Without a file neither key stores nor reads.
    QVERIFY(QFile::remove(m_ini));
    startWithout();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_prompts->messages.clear();
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QVERIFY(m_prompts->messages.isEmpty());
    // The one dialog recorded is still the earlier Ctrl+O. F5 without a file must not ask for one,
    // unlike a reload whose file has disappeared.
    QCOMPARE(m_prompts->dialogCalls.size(), 1);
}

// Opens ten files in turn and the fifth once more, then checks order, length, storage and use of
// the recent list. An opened file moves to the top without appearing twice, and the oldest ones
// beyond eight drop out.
void TestMainWindow::recentFilesRememberTheLastEight()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    // Ten files opened one after the other, the first from the settings.
    QStringList files;
    for (int k = 1; k <= 10; ++k) {
        files << m_dir->filePath(QStringLiteral("save%1/User1.vz").arg(k));
        QVERIFY(QDir().mkpath(QFileInfo(files.last()).absolutePath()));
        QVERIFY(sample.writeTo(files.last()));
    }
    QVERIFY(WriteStartSettings(m_ini, files.at(0), QStringLiteral("0")));
    startWithout();
    for (int k = 1; k < files.size(); ++k) {
        m_prompts->answers.push_back(files.at(k));
        trigger(QStringLiteral("open"));
    }
    // File 5 again moves to the top.
    m_prompts->answers.push_back(files.at(4));
    trigger(QStringLiteral("open"));
    QCOMPARE(m_window->currentFilePath(), files.at(4));

    // The menu is not popped up in the test, so aboutToShow is emitted by hand to have its entries
    // brought up to date. An entry reads "&1 " and the path; cutting at the first space removes
    // the number and keeps spaces inside the path.
    const auto shown = [&] {
        auto *menu = find<QMenu>(QStringLiteral("recent"));
        emit menu->aboutToShow();
        QStringList paths;
        for (const QAction *action : menu->actions()) {
            paths << action->text().section(QLatin1Char(' '), 1);
        }
        return paths;
    };
    // Opened in order 0 to 9 and then 4 again, the list runs 4, 9, 8, 7, 6, 5, 3, 2 by index.
    // Index 4 has left its old place between 5 and 3, and indexes 0 and 1 have fallen off the end.
    const QStringList newestFirst = {files.at(4), files.at(9), files.at(8), files.at(7),
                                     files.at(6), files.at(5), files.at(3), files.at(2)};
    QStringList native;
    for (const QString &file : newestFirst) {
        native << QDir::toNativeSeparators(file);
    }
    QCOMPARE(shown(), native);
    QCOMPARE(find<QAction>(QStringLiteral("recent(0)"))->text(),
             QStringLiteral("&1 ") + native.at(0));

    // Kept under a key of its own; the remembered file and the edition keep theirs.
    m_window->close();
    // The settings keep the paths joined by "|" and with forward slashes as Qt uses them, while
    // the menu shows them in the platform's form.
    QCOMPARE(
        GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("RecentFiles"), QString()),
        newestFirst.join(QLatin1Char('|')));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
             files.at(4));
    QCOMPARE(GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("mode"), QString()),
             QStringLiteral("0"));

    // At the next start a file that has gone is shown disabled; one chosen opens.
    QVERIFY(QFile::remove(files.at(9)));
    startWithout();
    QCOMPARE(shown(), native);
    QVERIFY(!find<QAction>(QStringLiteral("recent(1)"))->isEnabled());
    QVERIFY(find<QAction>(QStringLiteral("recent(2)"))->isEnabled());
    // recent(2) is files.at(8). Opening it moves it to the top, which the last check of this test
    // confirms with native.at(2).
    find<QAction>(QStringLiteral("recent(2)"))->trigger();
    QCOMPARE(m_window->currentFilePath(), files.at(8));
    QCOMPARE(ShownTitle(m_window.get()), QStringLiteral("タルメリア4エディタ [User1.vz]"));
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QCOMPARE(shown().first(), native.at(2));
}

// An edit is committed to the loaded data when its region is left, but reaches the file only
// through a store with the region target checked. A store of another target ends in a reload, so
// both that store and a plain reload bring the file's value back.
void TestMainWindow::regionEditLivesUntilTheNextLoad()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    const qint64 base = sample.layout.regionBase;
    const int fileCode = Sample::u8(sample.bytes, base + 16);
    const int edited = fileCode == 5 ? 4 : 5;
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));

    // Edits region 0, goes to region 1 and returns, which shows that the edit was kept and that
    // region 1 has its own value. A failed check inside the lambda returns from the lambda alone,
    // so each call is followed by a look at currentTestFailed.
    const auto editRegion0 = [&] {
        list->setCurrentRow(0);
        sphere->setCurrentIndex(sphere->findData(edited));
        list->setCurrentRow(1);
        QVERIFY(showsCode(sphere, Sample::u8(sample.bytes, base + 20 + 16)));
        QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenNo"))->text(), QStringLiteral("1"));
        list->setCurrentRow(0);
        QVERIFY(showsCode(sphere, edited)); // committed when region 0 was left
    };

    // A store of another target reloads the file: the region edit is gone.
    editRegion0();
    if (QTest::currentTestFailed()) {
        return;
    }
    // Target 4 is not the region table. Its data was not edited, so the file must come out byte
    // for byte the same, and the edited sphere must not slip in.
    find<QCheckBox>(QStringLiteral("ckWrite(4)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});
    QCOMPARE(readAll(m_userFile), sample.bytes);
    QVERIFY(showsCode(sphere, fileCode));

    // So does "再読込".
    editRegion0();
    if (QTest::currentTestFailed()) {
        return;
    }
    click(QStringLiteral("cmdRead"));
    QVERIFY(showsCode(sphere, fileCode));
}

// Stores a changed sphere for region 0 and a new name for region 3, then compares the whole file
// before and after. It also checks when the different lists take over the new name: the region
// list at once, the origin-region lists with the reload after the store.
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
    find<QLineEdit>(QStringLiteral("txtBunkakenName"))
        ->setText(QStringLiteral("  新天地アイウエオ"));
    click(QStringLiteral("cmdBunkakenChange"));
    QCOMPARE(list->item(3)->text(), QStringLiteral("新天地アイ"));
    // The name box keeps the typed text; the origin-region lists keep the old name until the load.
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenName"))->text(),
             QStringLiteral("  新天地アイウエオ"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbManChiiki"))->itemText(3),
             QStringLiteral("03:") + sample.regionNames.at(3));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbChiiki"))->itemText(3),
             QStringLiteral("03:") + sample.regionNames.at(3));

    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});

    const QByteArray after = readAll(m_userFile);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(Sample::u8(after, base + 16), quint8(newCode));
    const QByteArray name = Sample::sjis(QStringLiteral("新天地アイ"));
    QCOMPARE(after.mid(base + 3 * 20, name.size()), name);
    // A name shorter than its field ends with a zero byte.
    QCOMPARE(Sample::u8(after, base + 3 * 20 + name.size()), quint8(0));
    // Only name fields and culture sphere bytes of regions may differ.
    for (qint64 i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) {
            continue;
        }
        const qint64 rel = i - base;
        // There are 56 regions of 20 bytes each. Within a record, bytes 0 to 16 are the name and
        // the sphere code and may change; a change in bytes 17 to 19, or outside the table, fails
        // the test and names the byte.
        const bool inRegion = rel >= 0 && rel < 56 * 20 && rel % 20 <= 16;
        QVERIFY2(inRegion, qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }

    // The reload shows the stored values; the region page shows its first entry again.
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(showsCode(sphere, newCode));
    QCOMPARE(list->item(3)->text(), QStringLiteral("新天地アイ"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbManChiiki"))->itemText(3),
             QStringLiteral("03:新天地アイ"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbChiiki"))->itemText(3),
             QStringLiteral("03:新天地アイ"));
}

// The rows pin down the order of the steps: cut to seven characters, then trim. "  ABCDEFGHIJ"
// becomes "  ABCDE" and then "ABCDE"; "ABCDEF GH" becomes "ABCDEF " and then "ABCDEF". The cut
// counts characters, not bytes, so eight double-byte characters lose just one. Spaces alone give
// an empty name, which is accepted.
void TestMainWindow::renameRegionStoresTheCutName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("cut before trim") << QStringLiteral("  ABCDEFGHIJ") << QStringLiteral("ABCDE");
    QTest::newRow("space at the cut") << QStringLiteral("ABCDEF GH") << QStringLiteral("ABCDEF");
    QTest::newRow("eight double-byte")
        << QStringLiteral("一二三四五六七八") << QStringLiteral("一二三四五六七");
    QTest::newRow("spaces only") << QStringLiteral("   ") << QString();
}

// Follows one rename through its two stages. Before the store the region list has the cut name,
// the name box keeps the typed text, and the origin-region lists keep the old label; after the
// store and its reload, the lists agree with the file.
void TestMainWindow::renameRegionStoresTheCutName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    auto *name = find<QLineEdit>(QStringLiteral("txtBunkakenName"));
    auto *manChiiki = find<QComboBox>(QStringLiteral("cmbManChiiki"));
    auto *chiiki = find<QComboBox>(QStringLiteral("cmbChiiki"));
    const QString oldLabel = QStringLiteral("10:") + sample.regionNames.at(10);

    list->setCurrentRow(10);
    name->setText(typed);
    click(QStringLiteral("cmdBunkakenChange"));
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(list->item(10)->text(), stored);
    QCOMPARE(list->currentRow(), 10);
    QCOMPARE(name->text(), typed);
    QCOMPARE(manChiiki->itemText(10), oldLabel);
    QCOMPARE(chiiki->itemText(10), oldLabel);

    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});
    const QByteArray after = readAll(m_userFile);
    const qint64 p = sample.layout.regionBase + 10 * 20;
    // The expected bytes are the name in Shift-JIS and one zero byte; for an empty name that is
    // the zero byte alone.
    QByteArray field = Sample::sjis(stored);
    field.append('\0');
    const qsizetype n = field.size();
    QCOMPARE(after.mid(p, n), field);
    // Compares what lies behind the terminator up to and including byte 16. For "ABCDE" n is 6, so
    // the 11 bytes from 6 to 16 must be as before: a rename does not clear the rest of the field
    // and does not touch the sphere code.
    QCOMPARE(after.mid(p + n, 17 - n),
             sample.bytes.mid(p + n, 17 - n)); // the rest, culture sphere included

    // After the reload every list carries the new name.
    QCOMPARE(list->item(10)->text(), stored);
    QCOMPARE(manChiiki->itemText(10), QStringLiteral("10:") + stored);
    QCOMPARE(chiiki->itemText(10), QStringLiteral("10:") + stored);
}

// A name typed with the JIS wave dash is written as Windows writes it, with
// the code of the full-width tilde, and reads back with that tilde.
void TestMainWindow::renameWithWaveDashStoresFullWidthTilde()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    auto *name = find<QLineEdit>(QStringLiteral("txtBunkakenName"));

    list->setCurrentRow(10);
    // The two dashes in this test look almost alike but are different characters: the typed one is
    // U+301C, the one expected after the reload is U+FF5E. Keep them apart when editing these
    // literals.
    name->setText(QStringLiteral(u"A〜B"));
    click(QStringLiteral("cmdBunkakenChange"));
    QCOMPARE(list->item(10)->text(), QStringLiteral(u"A〜B"));
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});

    const qint64 p = sample.layout.regionBase + 10 * 20;
    // In Shift-JIS these bytes are "A", the double-byte code 81 60, "B" and the ending zero. They
    // are compared as hex text so that a failure shows readable values.
    const QByteArray field = QByteArray::fromHex("4181604200");
    QCOMPARE(readAll(m_userFile).mid(p, field.size()).toHex(' '), field.toHex(' '));
    QCOMPARE(list->item(10)->text(), QStringLiteral(u"A～B"));
    list->setCurrentRow(10);
    QCOMPARE(name->text(), QStringLiteral(u"A～B"));
    QCOMPARE(find<QComboBox>(QStringLiteral("cmbChiiki"))->itemText(10),
             QStringLiteral(u"10:A～B"));
}

// Regions are written back from the loaded data, and merely looking at one must not change it. Two
// cases could be damaged by passing through the page: a name without room for an ending zero, and
// a sphere code that has no entry in the box.
void TestMainWindow::storeKeepsWhatThePageCannotShow()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    const qint64 base = sample.layout.regionBase;
    // Region 2: eight double-byte characters fill the whole name field.
    const QString full = QStringLiteral("東地中海沿岸諸島");
    const QByteArray fullBytes = Sample::sjis(full);
    // Exactly 16 bytes are needed: the replacement below must neither shift the rest of the file
    // nor leave space for a zero byte, so the reader has to stop at the end of the field.
    QCOMPARE(fullBytes.size(), 16);
    sample.bytes.replace(base + 2 * 20, 16, fullBytes);
    startWith(sample, QStringLiteral("User1.vzp"));

    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    QCOMPARE(list->item(2)->text(), full);
    list->setCurrentRow(2);
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenName"))->text(), full);
    // Regions 45 and 52 hold the codes 8 and 9, which no entry carries.
    for (int region : {52, 45}) {
        list->setCurrentRow(region);
        QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenNo"))->text(), QString::number(region));
        QVERIFY(showsNothing(sphere));
    }
    list->setCurrentRow(53);

    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});
    // Every region was written back as it was read.
    QCOMPARE(readAll(m_userFile), sample.bytes);
}

// Only the first store makes a backup, and it holds the file as it was before the program touched
// it. Neither the reload after a store nor a reload by button in between may start a new one.
void TestMainWindow::storesOfOneRunMakeOneBackup()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    // Two stores, each ending in its reload, with "再読込" between them.
    const int loaded = sphere->currentData().toInt();
    // Each code differs from what the file holds at that moment: the first is 2 or 3 but not the
    // loaded one, the second is 5 or 6. Both stores therefore really change the file.
    for (int code : {loaded == 2 ? 3 : 2, loaded == 6 ? 5 : 6}) {
        m_prompts->messages.clear();
        sphere->setCurrentIndex(sphere->findData(code));
        click(QStringLiteral("cmdUpdate"));
        QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});
        click(QStringLiteral("cmdRead"));
    }
    QVERIFY(readAll(m_userFile) != sample.bytes);
    // One backup, beside the file: the file as the first load saw it.
    const QDir backups(QFileInfo(m_userFile).absolutePath() + QStringLiteral("/backup"));
    const QStringList names = backups.entryList(QDir::Files);
    QCOMPARE(names.size(), 1);
    QVERIFY(names[0].startsWith(QStringLiteral("User1.vz.")) &&
            names[0].endsWith(QStringLiteral(".bak")));
    QCOMPARE(readAll(backups.filePath(names[0])), sample.bytes);
}

// With no target checked, a store ends at the message. Comparing the time of change as well as the
// content shows that the file was not even rewritten with the same bytes.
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

// A store must not overwrite what another program has written since the load. It is refused with a
// message, the file keeps the other program's bytes, and the user's edit stays in the window.
void TestMainWindow::storeRefusedWhenFileChangedOnDisk()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    // The game saves into the file meanwhile.
    QByteArray changed = sample.bytes;
    // Flipping some bits of one byte keeps the length the same, so the change cannot be noticed by
    // file size alone. An exclusive-or with a value other than zero is sure to give a different
    // byte.
    changed[500000] = char(changed[500000] ^ 0x5A);
    {
        QFile f(m_userFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(changed);
    }
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    sphere->setCurrentIndex(sphere->currentIndex() == 1 ? 2 : 1);
    const int edited = sphere->currentData().toInt();
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));

    QCOMPARE(m_prompts->messages, QStringList{FileErrorSummary(FileErrorKind::ChangedOnDisk)});
    QCOMPARE(readAll(m_userFile), changed);
    // No reload: the page and the model keep the edit.
    auto *list = find<QListWidget>(QStringLiteral("lstBunkaken"));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(showsCode(sphere, edited));
    // Going to region 1 and back fills the page from the loaded data again. The edit still being
    // there shows that it was committed there and was not just left standing in the box.
    list->setCurrentRow(1);
    list->setCurrentRow(0);
    QVERIFY(showsCode(sphere, edited));
    QVERIFY(find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
}

// A store into a file that has been deleted must fail with a message and must not create the file
// anew.
void TestMainWindow::storeRefusedWhenFileRemoved()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    QVERIFY(QFile::remove(m_userFile));
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY2(m_prompts->messages.at(0).startsWith(FileErrorSummary(FileErrorKind::NotWritable)),
             qPrintable(m_prompts->messages.at(0)));
    QVERIFY(!QFileInfo::exists(m_userFile));
}

// When the backup cannot be placed beside the user file, it goes into the fallback folder, and the
// closing message gets a second line naming it, since the user would not look for it there.
void TestMainWindow::completionNamesBackupInFallbackFolder()
{
    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    startWith(sample, QStringLiteral("User1.vz"));
    // No backup folder can be made beside the file.
    const QString beside = QFileInfo(m_userFile).absolutePath() + QStringLiteral("/backup");
    // A regular file named "backup" occupies the place of the folder, so the folder cannot be
    // made.
    QFile blocker(beside);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString fallback = m_dir->filePath(QStringLiteral("data/backup"));
    BackupSession::thisRun().setFallbackFolder(fallback);
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);

    click(QStringLiteral("cmdUpdate"));
    // The backup session is shared by the whole run, so the fallback has to be taken back before
    // the first check: a failing check returns at once and would leave the folder set for the
    // tests that follow.
    BackupSession::thisRun().setFallbackFolder(QString());
    QCOMPARE(m_prompts->messages.size(), 1);
    const QStringList lines = m_prompts->messages.at(0).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("書込完了!!"));
    const QStringList backups = QDir(fallback).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(": ") +
                                  QDir::toNativeSeparators(fallback + u'/' + backups.at(0))),
             qPrintable(lines.at(1)));
    QCOMPARE(readAll(fallback + u'/' + backups.at(0)), sample.bytes);

    // The next store overwrites only what this one wrote: no new backup, no word of one.
    m_prompts->messages.clear();
    // The write target is still checked after the reload, otherwise this store would report that
    // there is nothing to write. The fallback folder is no longer set, and no backup is needed, so
    // the message has just its first line.
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});
}

// On Unix a file name is a row of bytes that need not be valid text. The test follows such a name
// through the command line, loading, storing, the backup and the settings, beside a second file
// whose name is what a lossy conversion would produce.
void TestMainWindow::userFileNamedByItsBytes()
{
#ifdef Q_OS_UNIX
    // "User\x83.vz" (no valid UTF-8) beside "User\uFFFD.vz", which Qt's own
    // file names would take it for.
    const Sample::SampleFile mine = Sample::makeSample(Sample::Edition::Plain, 1);
    const Sample::SampleFile other = Sample::makeSample(Sample::Edition::Plain, 2);
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const QString path = PlatformFile::decodeName(folder + "/User\x83.vz");
    const QString otherPath = m_dir->filePath(QStringLiteral("User\uFFFD.vz"));
    QVERIFY(path != otherPath);
    for (const auto &[bytes, sample] : {std::pair{folder + "/User\x83.vz", &mine},
                                        std::pair{folder + "/User\xEF\xBF\xBD.vz", &other}}) {
        QFile file;
        // The files are created through POSIX calls because QFile would convert the name. O_EXCL
        // makes the second creation fail if both names led to the same file.
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(file.write(sample->bytes), sample->bytes.size());
    }

    // From the command line, byte for byte.
    QByteArray program("vz4editor");
    QByteArray argument = folder + "/User\x83.vz";
    char *argv[] = {program.data(), argument.data()};
    const QString userFile = UserFileFromCommandLine(PlatformFile::commandLineArguments(2, argv));
    QCOMPARE(userFile, path);
    m_window = std::make_unique<MainWindow>(MainWindow::Options{m_prompts.get(), m_ini});
    m_window->start(userFile);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    OpenEveryTab(m_window.get());
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtBunkakenName"))->text(), mine.regionNames.at(0));

    // The store goes into that file, and its backup is named after it.
    auto *sphere = find<QComboBox>(QStringLiteral("cmbBunkakenBunka"));
    sphere->setCurrentIndex(sphere->findData(sphere->currentData().toInt() == 2 ? 3 : 2));
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages, QStringList{QStringLiteral("書込完了!!")});
    // The neighbour is unchanged, so the store did not go to the file with the replacement
    // character in its name.
    QCOMPARE(readAll(otherPath), other.bytes);
    QFile stored;
    QVERIFY(stored.open(::open((folder + "/User\x83.vz").constData(), O_RDONLY),
                        QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QVERIFY(stored.readAll() != mine.bytes);
    // Qt would list the backup under another name: the folder is read as bytes.
    QList<QByteArray> backups;
    if (DIR *dir = ::opendir(folder + "/backup")) {
        while (const dirent *entry = ::readdir(dir)) {
            // Leaves out "." and "..", and with them other names that begin with a dot.
            if (entry->d_name[0] != '.') {
                backups << QByteArray(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backups.at(0).startsWith("User\x83.vz."), backups.at(0).constData());

    // The settings keep the name, and the next start opens that file again.
    m_window->close();
    const QString remembered =
        GetIniData(m_ini, QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString());
    // In the settings the byte 83 is written as "%83", which keeps the text readable;
    // PathFromSettingsText turns it back into the same path as before.
    QVERIFY2(remembered.endsWith(QStringLiteral("/User%83.vz")), qPrintable(remembered));
    QCOMPARE(PathFromSettingsText(remembered), path);
    m_window = std::make_unique<MainWindow>(MainWindow::Options{m_prompts.get(), m_ini});
    m_prompts->messages.clear();
    m_window->start();
    QCOMPARE(m_window->currentFilePath(), path);
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    m_window.reset();
    // Names QTemporaryDir cannot remove.
    QCOMPARE(::unlink(folder + "/backup/" + backups.at(0)), 0);
    QCOMPARE(::unlink(folder + "/User\x83.vz"), 0);
#else
    QSKIP("file names are UTF-16 on Windows");
#endif
}

// Two links pointing at each other never lead to a file. The window has to report this as a case
// of its own, not as a missing file. QFile::link takes the target first and the name of the link
// second.
void TestMainWindow::linkLoopHasItsOwnMessage()
{
#ifdef Q_OS_UNIX
    const QString path = m_dir->filePath(QStringLiteral("User1.vz"));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("User2.vz")), path));
    QVERIFY(QFile::link(path, m_dir->filePath(QStringLiteral("User2.vz"))));
    m_window = std::make_unique<MainWindow>(MainWindow::Options{m_prompts.get(), m_ini});
    m_window->start(path);
    QCOMPARE(m_prompts->messages, QStringList{FileErrorSummary(FileErrorKind::LinkLoop)});
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
#else
    QSKIP("symbolic links need POSIX here");
#endif
}

// A general 0 without a name marks the data as not valid. The file was read, so the lists are
// filled, but pages and file buttons are disabled and nothing can be stored. A file refused as too
// short leaves the region list empty instead.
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

// If the standby table cannot be located, the file still opens, with a message, and the other
// pages stay usable. A store then leaves out the tables that depend on it and names them, but
// writes the rest.
void TestMainWindow::missingStandbyPatternLoadsTheRest()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    Sample::removeStandbyPattern(sample);
    startWith(sample, QStringLiteral("User1.vzp"));
    QCOMPARE(m_prompts->messages,
             QStringList{QStringLiteral("待機武将のアドレスが見つかりません。")});
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 56);

    // Standby generals and countries cannot be written; the rest can.
    m_prompts->messages.clear();
    find<QCheckBox>(QStringLiteral("ckWrite(8)"))->setChecked(true);
    find<QCheckBox>(QStringLiteral("ckWrite(5)"))->setChecked(true);
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    // The order is fixed: the store reloads the file before it reports, so the load's message
    // comes first, then the list of skipped tables, then the completion.
    QCOMPARE(m_prompts->messages.size(),
             3); // the reload's standby message, the skipped tables, done
    QCOMPARE(m_prompts->messages.at(0), QStringLiteral("待機武将のアドレスが見つかりません。"));
    QVERIFY(m_prompts->messages.at(1).contains(QStringLiteral("待機武将")));
    QVERIFY(m_prompts->messages.at(1).contains(QStringLiteral("国")));
    QCOMPARE(m_prompts->messages.at(2), QStringLiteral("書込完了!!"));
    QCOMPARE(readAll(m_userFile), sample.bytes);
}

void TestMainWindow::plainFileWithoutLondonLeavesCitiesUnwritten()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Plain);
    Sample::removeCityName(sample, 0);
    // Makes sure that the name does not occur elsewhere in the sample, where a search for it could
    // still succeed.
    QVERIFY(sample.bytes.indexOf(Sample::sjis(QStringLiteral("ロンドン"))) < 0);
    startWith(sample, QStringLiteral("User1.vz"));
    // In contrast to the missing standby table, missing cities cause no message at load. The user
    // learns of it when a store leaves the table out.
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 56);

    find<QCheckBox>(QStringLiteral("ckWrite(0)"))->setChecked(true);
    find<QCheckBox>(QStringLiteral("ckWrite(6)"))->setChecked(true);
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_prompts->messages.size(), 2); // the skipped table, done
    QVERIFY(m_prompts->messages.at(0).contains(QStringLiteral("都市")));
    QCOMPARE(m_prompts->messages.at(1), QStringLiteral("書込完了!!"));
    QCOMPARE(readAll(m_userFile), sample.bytes);
}

void TestMainWindow::shortFileIsRefused()
{
    Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    // The cut also keeps the region table from being shown: the list is expected to be empty,
    // since a file that does not reach the end of the last table is refused before any page is
    // filled.
    sample.bytes.truncate(900000); // the play-country copies lie beyond the end
    startWith(sample, QStringLiteral("User1.vzp"));
    QCOMPARE(m_prompts->messages, QStringList{FileErrorSummary(FileErrorKind::TooShort)});
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 0);
}

// Each row is a file that must be refused, with the kind of error expected. Rows with size 0 are
// written as given. The two rows with swapped names hold intact data under the other edition's
// extension, and the error has to say so.
void TestMainWindow::failedLoadShowsNothingOfTheEarlierFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("size"); // > 0: the file is made that long (sparse) behind the bytes
    QTest::addColumn<FileErrorKind>("kind");
    const QString pkName = QStringLiteral("User2.vzp");
    const QByteArray good = Sample::makeSample(Sample::Edition::Pk, 4).bytes;
    QTest::newRow("cut short") << good.left(500000) << pkName << qint64(0)
                               << FileErrorKind::TooShort;
    QTest::newRow("one byte") << good.left(1) << pkName << qint64(0) << FileErrorKind::TooShort;
    QByteArray noise(good.size(), Qt::Uninitialized);
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator random(11);
    for (char &b : noise) {
        b = char(random.bounded(256));
    }
    QTest::newRow("random bytes") << noise << pkName << qint64(0) << FileErrorKind::TablesNotFound;
    QTest::newRow("PK file named .vz")
        << good << QStringLiteral("User2.vz") << qint64(0) << FileErrorKind::LooksPk;
    QTest::newRow("plain file named .VZP")
        << Sample::makeSample(Sample::Edition::Plain, 4).bytes << QStringLiteral("USER2.VZP")
        << qint64(0) << FileErrorKind::LooksPlain;
    QByteArray london = good;
    const Sample::Layout pk = Sample::Layout::of(Sample::Edition::Pk);
    // The name of a city is put where general 10 has its name, so it turns up inside the table of
    // generals. A city table located by that name would then lie over the generals, which is the
    // error this row expects.
    Sample::putName(london, pk.generalBase + 10 * pk.generalStride, QStringLiteral("ロンドン"));
    QTest::newRow("general named London")
        << london << pkName << qint64(0) << FileErrorKind::TablesOverlap;
    // One byte over the limit is the smallest size that must be refused. Growing the file with
    // resize avoids holding that much data in the row.
    QTest::newRow("larger than any user file")
        << good << pkName << kUserFileSizeLimit + 1 << FileErrorKind::TooLarge;
}

// Opens a good file and then a bad one. Afterwards no name of the good file may be visible, the
// caption must show the bad file, and a store must write to neither of them.
void TestMainWindow::failedLoadShowsNothingOfTheEarlierFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(qint64, size);
    QFETCH(FileErrorKind, kind);
    // Every text the window shows: its fixed lists, and what a file put there.
    const auto shownTexts = [this] {
        QStringList shown;
        for (const QListWidget *list : m_window->findChildren<QListWidget *>()) {
            for (int i = 0; i < list->count(); ++i) {
                shown << list->item(i)->text();
            }
        }
        for (const QComboBox *combo : m_window->findChildren<QComboBox *>()) {
            for (int i = 0; i < combo->count(); ++i) {
                shown << combo->itemText(i);
            }
        }
        for (const QLineEdit *edit : m_window->findChildren<QLineEdit *>()) {
            shown << edit->text();
        }
        return shown;
    };
    startWithout();
    // Texts that the window shows without a file are noted first. They belong to its own lists, so
    // they may later contain a name from the sample without coming from it.
    const QStringList fixed = shownTexts();

    const Sample::SampleFile sample = Sample::makeSample(Sample::Edition::Pk);
    startWith(sample, QStringLiteral("User1.vzp"));
    QVERIFY(find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->count(), 56);

    const QString bad = m_dir->filePath(QStringLiteral("bad/") + fileName);
    QVERIFY(QDir().mkpath(QFileInfo(bad).absolutePath()));
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        // Makes the file longer than the bytes just written; for rows with size 0 the length stays
        // as it is.
        QVERIFY(size <= 0 || f.resize(size));
    }
    m_prompts->messages.clear();
    m_prompts->answers.push_back(bad);
    trigger(QStringLiteral("open"));

    QCOMPARE(m_prompts->messages, QStringList{FileErrorSummary(kind)});
    QVERIFY(ShownTitle(m_window.get()).contains(fileName));
    QVERIFY(!find<QTabWidget>(QStringLiteral("stbForm"))->isEnabled());
    QVERIFY(!find<QPushButton>(QStringLiteral("cmdUpdate"))->isEnabled());
    // No list, field or combo box shows a name of the earlier file.
    QStringList names = sample.regionNames + sample.troopTypeNames + sample.countryNames +
                        sample.cityNames + sample.generalNames + sample.queenNames;
    // An empty name must go, because every text contains the empty string and the check below
    // would fail at once.
    names.removeAll(QString());
    for (const QString &text : shownTexts()) {
        if (fixed.contains(text)) {
            continue; // an entry of a fixed list, there before any file
        }
        for (const QString &name : names) {
            QVERIFY2(!text.contains(name), qPrintable(text + QStringLiteral(" shows ") + name));
        }
    }
    QCOMPARE(QFileInfo(bad).size(), size > 0 ? size : bytes.size());
    // Reads back the part that was written, leaving out what resize added behind it.
    QCOMPARE(readAll(bad).left(bytes.size()), bytes); // and nothing was written

    // A store called now has nothing to write: neither the earlier file (whose
    // load the window still holds) nor the refused one is touched.
    for (QCheckBox *box : m_window->findChildren<QCheckBox *>()) {
        if (box->objectName().startsWith(QStringLiteral("ckWrite("))) {
            box->setChecked(true);
        }
    }
    // Called directly because the button is disabled and would ignore a click. The targets were
    // checked beforehand, so the missing targets cannot be the reason why nothing is written.
    m_window->StoreUserFile();
    // The single message is still the one from the failed load: the store adds none of its own.
    QVERIFY2(m_prompts->messages.size() == 1, qPrintable(m_prompts->messages.join(u'|')));
    QCOMPARE(readAll(m_userFile), sample.bytes);
    QVERIFY(!QFileInfo::exists(QFileInfo(m_userFile).absolutePath() + QStringLiteral("/backup")));
    QCOMPARE(readAll(bad).left(bytes.size()), bytes);
}

// A name that some region already carries is refused, and the region's own present name counts as
// used too. Region 0 is shown after the load, so its entry in the list must keep its old text both
// times.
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
        QCOMPARE(m_prompts->messages,
                 QStringList{QStringLiteral("その名前は既に使われています。")});
        QCOMPARE(find<QListWidget>(QStringLiteral("lstBunkaken"))->item(0)->text(),
                 sample.regionNames.at(0));
    }
}

void TestMainWindow::versionDialogDisablesMainWindow_data()
{
    QTest::addColumn<QString>("closedBy");
    QTest::newRow("back button") << QStringLiteral("back");
    QTest::newRow("escape key") << QStringLiteral("escape");
    QTest::newRow("window closed") << QStringLiteral("close");
}

// The dialog does not run its own event loop: the trigger returns at once, and the main window is
// held back by being disabled. Whichever way the dialog is closed, the main window has to be
// enabled again.
void TestMainWindow::versionDialogDisablesMainWindow()
{
    QFETCH(QString, closedBy);
    startWithout();
    trigger(QStringLiteral("version"));
    QWidget *about = nullptr;
    // The dialog is looked for among the application's top-level windows by object name, as the
    // test has no pointer to it. Hidden ones are passed over.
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
    QStringList texts;
    for (const QLabel *label : about->findChildren<QLabel *>()) {
        texts << label->text();
    }
    QVERIFY(texts.contains(QStringLiteral("タルメリア4エディタ Version2.1")));

    if (closedBy == QStringLiteral("back")) {
        QTest::mouseClick(back, Qt::LeftButton);
    } else if (closedBy == QStringLiteral("escape")) {
        QTest::keyClick(about, Qt::Key_Escape);
    } else {
        about->close();
    }
    QTRY_VERIFY(m_window->isEnabled());
}

// Tests the real prompts class. showMessage does not return until the box is closed, so the checks
// on the box are made from a timer that fires inside the box's own event loop.
void TestMainWindow::messageBoxHasOneOkAndNoIcon()
{
    QWidget parent;
    DialogPrompts prompts(&parent);
    QString caption;
    QString text;
    // Starts as a value other than the expected one, so the test cannot pass if the timer did not
    // get to see the box.
    QMessageBox::Icon icon = QMessageBox::Information;
    QList<QMessageBox::StandardButton> buttons;
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton *button : box->buttons()) {
                buttons << box->standardButton(button);
            }
        }
        // Closes whatever modal window is up, even if it is not a message box, since otherwise
        // showMessage would not return.
        if (modal) {
            modal->close();
        }
    });
    prompts.showMessage(QStringLiteral("書込完了!!"));
    QCOMPARE(caption, QStringLiteral("VZ4エディタ"));
    QCOMPARE(text, QStringLiteral("書込完了!!"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

// The first three rows click a button; in the last one NoButton stands for pressing Escape, which
// has to count as a cancel.
void TestMainWindow::questionBoxHasSaveDiscardCancel_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button"); // none: Escape
    QTest::addColumn<UserPrompts::Answer>("answer");
    QTest::newRow("save") << QMessageBox::Save << UserPrompts::Answer::Save;
    QTest::newRow("discard") << QMessageBox::Discard << UserPrompts::Answer::Discard;
    QTest::newRow("cancel") << QMessageBox::Cancel << UserPrompts::Answer::Cancel;
    QTest::newRow("escape") << QMessageBox::NoButton << UserPrompts::Answer::Cancel;
}

void TestMainWindow::questionBoxHasSaveDiscardCancel()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(UserPrompts::Answer, answer);
    QWidget parent;
    DialogPrompts prompts(&parent);
    QString caption;
    QStringList texts;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // As in the message box test, the timer runs while ask is waiting. What it sees goes into
    // local variables and is compared after ask has returned; inside the lambda a failed check
    // would end just the lambda and leave the box open.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        caption = box->windowTitle();
        for (QAbstractButton *b : box->buttons()) {
            buttons << box->standardButton(b);
            texts << b->text();
        }
        defaultButton = box->standardButton(box->defaultButton());
        if (button == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->button(button)->click();
        }
    });
    // The three captions are given in the order save, discard, cancel. The test compares them as
    // texts on the box, and separately the standard role of each button.
    const UserPrompts::Answer got =
        prompts.ask(QStringLiteral("変更を書き込みますか?"),
                    {QStringLiteral("書込"), QStringLiteral("破棄"), QStringLiteral("キャンセル")});
    QCOMPARE(got, answer);
    QCOMPARE(caption, QStringLiteral("VZ4エディタ"));
    QCOMPARE(buttons.size(), 3);
    for (QMessageBox::StandardButton b :
         {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
        QVERIFY(buttons.contains(b));
    }
    for (const QString &text :
         {QStringLiteral("書込"), QStringLiteral("破棄"), QStringLiteral("キャンセル")}) {
        QVERIFY2(texts.contains(text), qPrintable(texts.join(QLatin1Char(' '))));
    }
    QCOMPARE(defaultButton, QMessageBox::Save);
}

// The input is a list of descriptions and patterns separated by "|"; Qt wants one text for each
// pair, with the pattern in brackets, joined by ";;". "A|*.a" becomes "A (*.a)", while "B
// (*.b)|*.b" keeps its description as it is, because the pattern already stands in it.
void TestMainWindow::dialogFilterInQtForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qtFilter");
    QTest::newRow("plain") << kPlainFilter << QStringLiteral("無印ユーザーファイル (User*.vz)");
    QTest::newRow("pk") << kPkFilter << QStringLiteral("PKユーザーファイル(User*.vzp)");
    QTest::newRow("pattern not in the description")
        << QStringLiteral("ユーザーファイル|User*.vz")
        << QStringLiteral("ユーザーファイル (User*.vz)");
    QTest::newRow("two pairs") << QStringLiteral("A|*.a|B (*.b)|*.b")
                               << QStringLiteral("A (*.a);;B (*.b)");
}

void TestMainWindow::dialogFilterInQtForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, qtFilter);
    QCOMPARE(DialogPrompts::qtFilter(filter), qtFilter);
}

// Makes a main function with a QApplication, which the widgets need. The .moc file has to be
// included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
