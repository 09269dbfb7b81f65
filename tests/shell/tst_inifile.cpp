/*
 * Checks the functions that read, write and locate the settings of an INI file, working on real
 * files and comparing exact bytes. QtTest calls init before each test function and each data row,
 * so a case starts with an empty temporary folder, and path() names the settings file in it. Many
 * tests put bytes there with writeBytes, call SetIniData or GetIniData, and look at the outcome
 * through readBytes. The unwritable folder test needs a user without root's rights, so the
 * executable may start itself again under another user id. main tells the two roles apart by the
 * arguments before QtTest sees them.
 */
#include "shell/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vz4;

namespace {

// Run as a child: "--child FILE USERFOLDER" stores mode=1 in the settings
// that LocateSettings(FILE, USERFOLDER) picks and prints where it wrote them.
const char kChildArg[] = "--child";

// The exit code tells whether the store worked: 1 when SetIniData failed, 0 otherwise. Standard
// output is the second channel and must carry the path alone, since the parent takes all of it as
// ChildResult::written.
int childMain(const QString &beside, const QString &userFolder)
{
    const SettingsFiles files = LocateSettings(beside, userFolder);
    if (!SetIniData(files.write, QStringLiteral("AppSetting"), QStringLiteral("mode"),
                    QStringLiteral("1"))) {
        return 1;
    }
    QTextStream(stdout) << files.write << Qt::endl;
    return 0;
}

// The defaults describe a run that gave no result: -1 is neither of childMain's exit codes. Look
// at ran before the other two fields.
struct ChildResult
{
    bool ran = false;
    int exitCode = -1;
    // The path LocateSettings chose for writing. After a failed store it is still set when the
    // test ran in this process, but empty when a child ran, as childMain prints only after a
    // success.
    QString written;
};

// Runs childMain as a user who owns neither the file nor its folder: in this
// process when the test does not run as root, else through setpriv as user
// 65534 (ran false when setpriv is missing).
ChildResult storeAsUnprivileged(const QString &beside, const QString &userFolder)
{
    ChildResult result;
#ifdef Q_OS_UNIX
    // Root passes the permission checks of files and folders, so the modes set by the test would
    // mean nothing to it. Another user can be tested directly, without a second process.
    if (::geteuid() != 0) {
        const SettingsFiles files = LocateSettings(beside, userFolder);
        result.ran = true;
        result.exitCode = SetIniData(files.write, QStringLiteral("AppSetting"),
                                     QStringLiteral("mode"), QStringLiteral("1"))
                              ? 0
                              : 1;
        result.written = files.write;
        return result;
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // With ran left false the caller skips the test instead of failing it.
    if (setpriv.isEmpty()) {
        return result;
    }
    QProcess child;
    // Clearing the supplementary groups leaves the child with the rights of "others" alone. The
    // program receives its own name, --child, beside and userFolder, which makes the argc of 4
    // that main looks for. The arguments go as a list without a shell, so blanks in a path do no
    // harm.
    child.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                          QString::fromLatin1(kChildArg), beside, userFolder});
    // A child that cannot start, crashes or takes over 60 seconds leaves ran false, so no half
    // result is compared.
    if (child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit) {
        result.ran = true;
        result.exitCode = child.exitCode();
        // Trimming takes off the line end that childMain prints, else the path would not compare
        // equal.
        result.written = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    }
#else
    Q_UNUSED(beside);
    Q_UNUSED(userFolder);
#endif
    return result;
}

} // namespace

// QtTest finds the tests by slot name: a slot ending in _data fills the rows for the slot named
// without that ending, and init is no test. When a test is renamed, its _data slot must be renamed
// with it, or QFETCH finds no data.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void iniFilePath();
    void settingsLocation();
    void unwritableFolder_data();
    void unwritableFolder();
    void missingFile();

    void read_data();
    void read();

    void write_data();
    void write();

    void roundTrip_data();
    void roundTrip();

    void cp932FileFromWindows();
    void cp932FileTurnsUtf8_data();
    void cp932FileTurnsUtf8();
    void cp932FileWithStrayByteIsKept();
    void missingFolderFails();
    void unusableFileIsKept_data();
    void unusableFileIsKept();
    void refusedNames();
    void notAFileIsNeitherReadNorWritten_data();
    void notAFileIsNeitherReadNorWritten();
    void sizeLimit();

private:
    // Needs the folder made by init. It only builds the name, so until a test writes something
    // there is no file.
    QString path() const { return m_dir->filePath(QStringLiteral("vz4editor.ini")); }
    void writeBytes(const QByteArray &bytes) const;
    QByteArray readBytes() const;

    // Owns the folder of the current test. Replacing or destroying the object deletes the folder
    // with its content, so a test that takes rights away has to give them back first.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure inside init makes QtTest leave out the test function, so the tests can count on a
    // usable folder.
    QVERIFY(m_dir->isValid());
}

// Opening truncates an old file, so the bytes become the whole content. There is no Text flag, so
// CR LF and LF reach the disk unchanged on each system. A failed check leaves only this helper:
// the test is marked as failed, but its caller runs on.
void TestIniFile::writeBytes(const QByteArray &bytes) const
{
    QFile f(path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives a null array, which compares equal to an empty one. Tests
// that must tell a missing file from an empty one ask QFileInfo::exists.
QByteArray TestIniFile::readBytes() const
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) {
        return QByteArray();
    }
    return f.readAll();
}

// Only the name and folder are compared, the file need not exist. The expected name follows the
// name of the test executable, so renaming the build target means changing it here.
void TestIniFile::iniFilePath()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QFileInfo ini(GetIniFilePath());
    QCOMPARE(ini.absolutePath(), exe.absolutePath());
    // The test executable has no extension: its whole name gets ".ini".
    QCOMPARE(ini.fileName(), QStringLiteral("shell_tst_inifile.ini"));
}

void TestIniFile::settingsLocation()
{
    // Neither the file nor the user folder exists yet, so the first choice rests on the folder
    // beside the executable alone.
    const QString beside = path();
    const QString userFolder = m_dir->filePath(QStringLiteral("config"));
    // A writable folder keeps the settings beside the executable.
    SettingsFiles files = LocateSettings(beside, userFolder);
    QCOMPARE(files.read, beside);
    QCOMPARE(files.write, beside);

    // A folder that cannot take the file: written in the user's folder, read
    // from beside until the user's file exists.
    const QString lost = m_dir->filePath(QStringLiteral("missing/vz4editor.ini"));
    const QString user = m_dir->filePath(QStringLiteral("config/vz4editor.ini"));
    // The user folder is still missing here and is chosen all the same: picking the place for
    // writing does not depend on that folder being there.
    files = LocateSettings(lost, userFolder);
    QCOMPARE(files.read, lost);
    QCOMPARE(files.write, user);
    // The folder has to be made first, as missingFolderFails expects a store into a missing folder
    // to fail.
    QVERIFY(QDir().mkpath(userFolder));
    QVERIFY(SetIniData(user, QStringLiteral("AppSetting"), QStringLiteral("mode"),
                       QStringLiteral("1")));
    // Same arguments as before, but now the user's file exists, and reading moves over to it.
    files = LocateSettings(lost, userFolder);
    QCOMPARE(files.read, user);
    QCOMPARE(files.write, user);

    // Without a user folder there is nowhere else to go.
    files = LocateSettings(lost, QString());
    QCOMPARE(files.read, lost);
    QCOMPARE(files.write, lost);
}

// The rows part the rights of the file from those of its folder. A writable file is used where it
// lies even though the folder takes no new ones; without the file the settings go to the user's
// folder.
void TestIniFile::unwritableFolder_data()
{
    QTest::addColumn<bool>("fileExists");

    QTest::newRow("writable file") << true;
    QTest::newRow("no file") << false;
}

void TestIniFile::unwritableFolder()
{
    QFETCH(bool, fileExists);

    // The folder takes no new file from the unprivileged user; the file, when
    // there, may be written by anyone.
    const QString folder = m_dir->filePath(QStringLiteral("bin"));
    const QString beside = m_dir->filePath(QStringLiteral("bin/vz4editor.ini"));
    const QString userFolder = m_dir->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(userFolder));
    // The comment line and the old value 0 let the test see that only the value's byte changes.
    const QByteArray before = "; placed by the installer\n[AppSetting]\nmode=0\n";
    if (fileExists) {
        QFile f(beside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(before), before.size());
        f.close();
        // The child is neither owner nor in the group, so it gets at the file through these two
        // bits.
        QVERIFY(QFile::setPermissions(beside, QFile::permissions(beside) | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther));
    }
    // The execute bit is what lets a user pass through a folder. Without it even the writable file
    // could not be opened by its path.
    const auto others = QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto owner = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    // QTemporaryDir makes its folder for the owner only, so the way down has to be opened before
    // the child can reach anything in it.
    QVERIFY(QFile::setPermissions(m_dir->path(), owner | QFileDevice::WriteOwner | others));
    // The owner loses the write right too, because a test not run by root stores as the folder's
    // owner.
    QVERIFY(QFile::setPermissions(folder, owner | others));
    QVERIFY(QFile::setPermissions(userFolder, owner | QFileDevice::WriteOwner | others |
                                                  QFileDevice::WriteOther));

    const ChildResult child = storeAsUnprivileged(beside, userFolder);
    // The right to write comes back before any check on the child can end the test, as removing
    // the temporary folder has to delete the entries in here.
    QVERIFY(QFile::setPermissions(folder, owner | QFileDevice::WriteOwner));
    if (!child.ran) {
        QSKIP("setpriv is not installed");
    }
    QCOMPARE(child.exitCode, 0);
    if (fileExists) {
        // Written in place, every other line as it was.
        QCOMPARE(child.written, beside);
        QFile f(beside);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("; placed by the installer\n[AppSetting]\nmode=1\n"));
    } else {
        QCOMPARE(child.written, m_dir->filePath(QStringLiteral("config/vz4editor.ini")));
        QCOMPARE(GetIniData(child.written, QStringLiteral("AppSetting"), QStringLiteral("mode"),
                            QString()),
                 QStringLiteral("1"));
        // The store must not have left anything in the folder that refuses new files.
        QVERIFY(!QFileInfo::exists(beside));
    }
}

// Each call passes a default of its own, "0" and then "d", and must get exactly that one back.
void TestIniFile::missingFile()
{
    QVERIFY(!QFileInfo::exists(path()));
    QCOMPARE(GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("0")),
             QStringLiteral("0"));
    // A folder in place of the file reads as no file.
    QCOMPARE(GetIniData(m_dir->path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("d")),
             QStringLiteral("d"));
}

// read() passes "<def>" as the default, so that text as the expected value means not found. It
// keeps a missing key apart from an empty value, which counts as found.
void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray settings = "[WindowPosition]\r\nLeft=1200\r\nTop=900\r\n\r\n"
                                "[AppSetting]\r\nSaveFile=C:\\game\\User1.vz\r\nmode=1\r\n";
    QTest::newRow("plain") << settings << "AppSetting"
                           << "mode"
                           << "1";
    QTest::newRow("section and key case") << settings << "appsetting"
                                          << "SAVEFILE"
                                          << "C:\\game\\User1.vz";
    QTest::newRow("key in other section") << settings << "WindowPosition"
                                          << "mode"
                                          << "<def>";
    QTest::newRow("missing section") << settings << "Other"
                                     << "mode"
                                     << "<def>";
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ AppSetting ]  \n  mode  =  1  \n") << "AppSetting"
        << "mode"
        << "1";
    // The line is split at its first "=" only: "k=a=b=c" gives the key "k" and the value "a=b=c".
    QTest::newRow("value holding =") << QByteArray("[A]\nk=a=b=c\n") << "A"
                                     << "k"
                                     << "a=b=c";
    // One matching pair of quotes comes off, and the blanks inside it stay. This is how a value
    // can keep outer blanks, which are cut from a bare one as in the row with blanks around names.
    QTest::newRow("double quotes removed") << QByteArray("[A]\nk=\" x \"\n") << "A"
                                           << "k"
                                           << " x ";
    QTest::newRow("single quotes removed") << QByteArray("[A]\nk='x'\n") << "A"
                                           << "k"
                                           << "x";
    QTest::newRow("unmatched quote kept") << QByteArray("[A]\nk=\"x\n") << "A"
                                          << "k"
                                          << "\"x";
    QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << "A"
                                 << "k"
                                 << "";
    // "K" names the same key as "k", so these lines are duplicates and the upper one counts.
    QTest::newRow("first key wins") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                    << "k"
                                    << "1";
    // "[a]" is the same section as "[A]" under the case rule, but the search does not go on into
    // the second one, so its k is not found.
    QTest::newRow("first section wins") << QByteArray("[A]\nj=1\n[a]\nk=2\n") << "A"
                                        << "k"
                                        << "<def>";
    QTest::newRow("key before any section") << QByteArray("k=1\n[A]\nj=2\n") << "A"
                                            << "k"
                                            << "<def>";
    // Asks for ";k", the name the line would have if it were split at "=" without looking for the
    // comment sign.
    QTest::newRow("comment is no key") << QByteArray("[A]\n;k=1\n") << "A"
                                       << ";k"
                                       << "<def>";
    QTest::newRow("no final newline") << QByteArray("[A]\nk=last") << "A"
                                      << "k"
                                      << "last";
    // Left on the first line, the three mark bytes would stand before "[" and hide the section
    // header.
    QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A"
                               << "k"
                               << "1";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    writeBytes(file);
    QCOMPARE(GetIniData(path(), section, key, QStringLiteral("<def>")), expected);
}

// Each row holds the whole file before and after, so a change to any other line fails it as well.
void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A new file takes the system's line ends, as Windows' own settings files have CR LF.
#ifdef Q_OS_WIN
    const QByteArray newFile("[AppSetting]\r\nmode=0\r\n");
#else
    const QByteArray newFile("[AppSetting]\nmode=0\n");
#endif
    QTest::newRow("new file") << QByteArray() << "AppSetting"
                              << "mode"
                              << "0" << newFile;
    // All up to and including the "=" stays, all after it is replaced: "  MODE = 7" becomes "
    // MODE =1", so the blank before the 7 goes too.
    QTest::newRow("replace keeps spelling, comments and crlf")
        << QByteArray("; settings\r\n[WindowPosition]\r\nLeft=1\r\n\r\n[AppSetting]\r\n  MODE = "
                      "7\r\nSaveFile=x\r\n")
        << "appsetting"
        << "mode"
        << "1"
        << QByteArray("; settings\r\n[WindowPosition]\r\nLeft=1\r\n\r\n[AppSetting]\r\n  MODE "
                      "=1\r\nSaveFile=x\r\n");
    // The writer changes the same line that the reader picks. Changing the second one would leave
    // the old value in force.
    QTest::newRow("replace first of duplicate keys") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                                     << "k"
                                                     << "3" << QByteArray("[A]\nk=3\nk=2\n");
    // The new line goes directly after the section's last key. Here that is after "Left=1", so it
    // lands above the comment as well as above the two blank lines.
    QTest::newRow("add before the section's trailing blank lines")
        << QByteArray("[WindowPosition]\r\nLeft=1\r\n; note\r\n\r\n\r\n[AppSetting]\r\nmode=0\r\n")
        << "WindowPosition"
        << "Top"
        << "2"
        << QByteArray("[WindowPosition]\r\nLeft=1\r\nTop=2\r\n; "
                      "note\r\n\r\n\r\n[AppSetting]\r\nmode=0\r\n");
    // With no key to follow, the line goes right after the header, which keeps its spelling "A"
    // although "a" was asked for.
    QTest::newRow("add to a section without keys") << QByteArray("[A]\n\n[B]\nk=1\n") << "a"
                                                   << "j"
                                                   << "2" << QByteArray("[A]\nj=2\n\n[B]\nk=1\n");
    // The reader looks in the first [A] only, so j is added there and the j=2 of the second
    // section stays untouched.
    QTest::newRow("add to the first of duplicate sections")
        << QByteArray("[A]\nk=1\n[A]\nj=2\n") << "A"
        << "j"
        << "3" << QByteArray("[A]\nk=1\nj=3\n[A]\nj=2\n");
    // "k=1" gets the line end it lacked and the new last line has none, so the file still ends
    // without a newline.
    QTest::newRow("add to last line without newline") << QByteArray("[A]\nk=1") << "A"
                                                      << "j"
                                                      << "2" << QByteArray("[A]\nk=1\nj=2");
    // Unlike a key added to the last section, a new section ends its own lines: "k=1" is closed
    // first, then "[B]" and "j=2" follow, each with a newline.
    QTest::newRow("add section after file without newline")
        << QByteArray("[A]\nk=1") << "B"
        << "j"
        << "2" << QByteArray("[A]\nk=1\n[B]\nj=2\n");
    QTest::newRow("add section keeps crlf") << QByteArray("[A]\r\nk=1\r\n") << "B"
                                            << "j"
                                            << "2" << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n");
    // The k=1 above the header belongs to no section, so it is not replaced and a new line is
    // added under [A].
    QTest::newRow("key before any section is not the section's")
        << QByteArray("k=1\n[A]\n") << "A"
        << "k"
        << "2" << QByteArray("k=1\n[A]\nk=2\n");
    QTest::newRow("value holding =") << QByteArray("[A]\nk=1\n") << "A"
                                     << "k"
                                     << "a=b" << QByteArray("[A]\nk=a=b\n");
    QTest::newRow("empty value") << QByteArray("[A]\nk=1\n") << "A"
                                 << "k"
                                 << "" << QByteArray("[A]\nk=\n");
    // The reader cuts outer blanks from a bare value, so the writer must put quotes around this
    // one.
    QTest::newRow("blanks kept by quotes") << QByteArray("[A]\nk=1\n") << "A"
                                           << "k"
                                           << " x " << QByteArray("[A]\nk=\" x \"\n");
    QTest::newRow("utf-8 bom kept") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A"
                                    << "k"
                                    << "2" << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // A null array stands for no file at all, as in the "new file" row. Testing isEmpty instead
    // would treat an existing file of zero bytes the same way.
    if (!before.isNull()) {
        writeBytes(before);
    }
    QVERIFY(SetIniData(path(), section, key, value));
    QCOMPARE(readBytes(), after);
    QCOMPARE(GetIniData(path(), section, key, QStringLiteral("<def>")), value);
}

void TestIniFile::roundTrip_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("japanese path")
        << QStringLiteral(u"/home/利用者/ゲーム/セーブ データ/User1.vzp");
    QTest::newRow("windows path") << QStringLiteral(u"C:\\ゲーム\\表示\\User1.vz");
    QString longPath = QStringLiteral(u"/データ");
    // The length is counted in UTF-8 bytes, where each of these Japanese characters takes three.
    // It starts at 10 and grows by 22 a round, so after 18 rounds it is 406 and the loop ends; the
    // file name added below makes 415.
    while (longPath.toUtf8().size() <= 400) {
        longPath += QStringLiteral(u"/長いフォルダ名");
    }
    longPath += QStringLiteral(u"/User1.vz");
    QTest::newRow("over 255 bytes") << longPath;
    // The reader strips a matching pair of quotes, so a value with its own pair comes back whole
    // only if the writer guards it.
    QTest::newRow("quoted") << QStringLiteral("\"quoted\"");
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c");
}

void TestIniFile::roundTrip()
{
    QFETCH(QString, value);

    // SaveFile is not there yet, so the first store adds a line and the second has to find that
    // same line.
    writeBytes("[WindowPosition]\nLeft=1\n[AppSetting]\nmode=0\n");
    QVERIFY(SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), value));
    QCOMPARE(
        GetIniData(path(), QStringLiteral("appSetting"), QStringLiteral("savefile"), QString()),
        value);
    // A second write replaces the line instead of adding another.
    QVERIFY(SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), value));
    // This counts the text in the whole file, values included, so no row may use a value that
    // contains "SaveFile".
    QCOMPARE(readBytes().count("SaveFile"), 1);
    QCOMPARE(
        GetIniData(path(), QStringLiteral("WindowPosition"), QStringLiteral("Left"), QString()),
        QStringLiteral("1"));
}

void TestIniFile::cp932FileFromWindows()
{
    // "C:\ゲーム\User1.vz" in code page 932; "ー" is 81 5B, its second byte "[",
    // and "表" is 95 5C, its second byte "\".
    const QByteArray savedPath("C:\\\x83\x51\x81\x5B\x83\x80\\\x95\x5C\\User1.vz");
    // Ends with the section's last key. A key added later must land between this part and the
    // comment, which is why the file is built from separate pieces.
    const QByteArray head = "[WindowPosition]\r\nLeft=1200\r\n";
    const QByteArray comment = "; \x83\x52\x83\x81\x83\x93\x83\x67\r\n";
    const QByteArray tail = "\r\n[AppSetting]\r\nSaveFile=" + savedPath + "\r\nmode=1\r\n";
    writeBytes(head + comment + tail);

    const QString expected = QStringLiteral(u"C:\\ゲーム\\表\\User1.vz");
    QCOMPARE(
        GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
        expected);

    // Adding a key leaves every other byte as it was and writes code page 932.
    QVERIFY(SetIniData(path(), QStringLiteral("WindowPosition"), QStringLiteral("Top"),
                       QStringLiteral("900")));
    // Comparing raw bytes shows that the comment and the saved path were not decoded and encoded
    // anew into something else.
    QCOMPARE(readBytes(), head + "Top=900\r\n" + comment + tail);

    // A new Japanese value is stored in code page 932 too.
    QVERIFY(SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                       QStringLiteral(u"D:\\表\\User2.vz")));
    // Builds on the store before it: Top=900 is still there, and only the SaveFile line differs.
    QCOMPARE(readBytes(), head + "Top=900\r\n" + comment +
                              "\r\n[AppSetting]\r\nSaveFile=D:\\\x95\x5C\\User2.vz\r\nmode=1\r\n");
    QCOMPARE(
        GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"), QString()),
        QStringLiteral(u"D:\\表\\User2.vz"));
}

// One character that code page 932 cannot give back unchanged is enough to turn the file, whether
// it stands in the value, the key or the section name. The expected text is kept as a QString and
// encoded by the test.
void TestIniFile::cp932FileTurnsUtf8_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");

    // The same text as the first three lines of code page 932 bytes written by cp932FileTurnsUtf8,
    // so the two have to be changed together.
    const QString head = QStringLiteral(u"[WindowPosition]\r\nLeft=1200\r\n; コメント\r\n");
    QTest::newRow("replaced value")
        << "AppSetting"
        << "SaveFile" << QStringLiteral(u"/home/andré/ゲーム/User1.vz")
        << head + QStringLiteral(
                      u"[AppSetting]\r\nSaveFile=/home/andré/ゲーム/User1.vz\r\nmode=1\r\n");
    // The value fits code page 932, the new key does not: both go in UTF-8.
    QTest::newRow("added key") << "AppSetting" << QStringLiteral(u"Dernière")
                               << QStringLiteral(u"表")
                               << head +
                                      QStringLiteral(
                                          u"[AppSetting]\r\nSaveFile=C:\\表\\User1.vz\r\nmode=1\r\n"
                                          u"Dernière=表\r\n");
    // Code page 932 writes the wave dash as the full-width tilde, which
    // would read back as another path.
    QTest::newRow("wave dash")
        << "AppSetting"
        << "SaveFile" << QStringLiteral(u"C:\\A〜B\\User1.vz")
        << head + QStringLiteral(u"[AppSetting]\r\nSaveFile=C:\\A〜B\\User1.vz\r\nmode=1\r\n");
    QTest::newRow("added section")
        << QStringLiteral(u"Réglages") << "k" << QStringLiteral(u"表")
        << head + QStringLiteral(u"[AppSetting]\r\nSaveFile=C:\\表\\User1.vz\r\nmode=1\r\n"
                                 u"[Réglages]\r\nk=表\r\n");
}

void TestIniFile::cp932FileTurnsUtf8()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, after);

    // Code page 932 has no "é": the file is rewritten in UTF-8 with every
    // line's text kept, instead of losing the value.
    writeBytes("[WindowPosition]\r\nLeft=1200\r\n; \x83\x52\x83\x81\x83\x93\x83\x67\r\n"
               "[AppSetting]\r\nSaveFile=C:\\\x95\x5C\\User1.vz\r\nmode=1\r\n");
    QVERIFY(SetIniData(path(), section, key, value));
    // An exact match also means that no byte order mark is put in front of the converted file.
    QCOMPARE(readBytes(), after.toUtf8());
    QCOMPARE(GetIniData(path(), section, key, QString()), value);
    QCOMPARE(
        GetIniData(path(), QStringLiteral("WindowPosition"), QStringLiteral("Left"), QString()),
        QStringLiteral("1200"));
}

void TestIniFile::cp932FileWithStrayByteIsKept()
{
    // A lead byte without its second byte cannot be carried into UTF-8
    // exactly: rather than lose it, nothing is written.
    const QByteArray before = "; \x95\r\n[AppSetting]\r\nSaveFile=C:\\\x95\x5C\\User1.vz\r\n";
    writeBytes(before);
    // Code page 932 has no Hangul, so this value could be stored only by turning the whole file
    // into UTF-8.
    QVERIFY(!SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                        QStringLiteral(u"C:\\한국\\User1.vz")));
    QCOMPARE(readBytes(), before);
    // What code page 932 holds is still written in it.
    QVERIFY(SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("SaveFile"),
                       QStringLiteral(u"D:\\表\\User2.vz")));
    // No conversion is needed for this value, so the stray byte is carried over as it is.
    QCOMPARE(readBytes(),
             QByteArray("; \x95\r\n[AppSetting]\r\nSaveFile=D:\\\x95\x5C\\User2.vz\r\n"));
}

void TestIniFile::missingFolderFails()
{
    const QString file = m_dir->filePath(QStringLiteral("missing/vz4editor.ini"));
    QVERIFY(!SetIniData(file, QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("0")));
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(
        GetIniData(file, QStringLiteral("AppSetting"), QStringLiteral("mode"), QStringLiteral("0")),
        QStringLiteral("0"));
}

void TestIniFile::unusableFileIsKept_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("readable");

    // The file can still be written, so a store that took a failed read for an empty file would
    // wipe SaveFile and the rest.
    QTest::newRow("unreadable") << int(QFileDevice::WriteOwner) << false;
    // The folder stays writable, so swapping in a new file would be possible. The test demands
    // that the store fails instead of getting round the file's mode that way.
    QTest::newRow("read-only") << int(QFileDevice::ReadOwner) << true;
}

void TestIniFile::unusableFileIsKept()
{
    QFETCH(int, permissions);
    QFETCH(bool, readable);

    const QByteArray before = "[AppSetting]\nmode=1\nSaveFile=a\n";
    writeBytes(before);
    QVERIFY(QFile::setPermissions(path(), QFileDevice::Permissions(permissions)));
    QFile probe(path());
    // Tries the very right that was taken away; if that works, as it does for root, the rows prove
    // nothing. Append matters here, because WriteOnly alone would empty the file.
    if (probe.open(readable ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::ReadOnly)) {
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSKIP("file permissions are not enforced for this user");
    }
    // Both results are kept in variables and checked only after the rights are back, since a
    // failed check leaves the function at once and readBytes needs the right to read.
    const QString mode = GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                                    QStringLiteral("0"));
    const bool stored = SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                                   QStringLiteral("0"));
    QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // An unreadable file gives the defaults; neither kind is replaced.
    QCOMPARE(mode, readable ? QStringLiteral("1") : QStringLiteral("0"));
    QVERIFY(!stored);
    QCOMPARE(readBytes(), before);
}

void TestIniFile::refusedNames()
{
    const QByteArray before = "[A]\nk=1\n";
    writeBytes(before);
    // The line break would end the value early and turn the rest into a section header of its own.
    QVERIFY(
        !SetIniData(path(), QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1\n[B]")));
    // Stored as "k=j=1", this would be read as the key "k" with the value "j=1", because the first
    // "=" splits the line.
    QVERIFY(!SetIniData(path(), QStringLiteral("A"), QStringLiteral("k=j"), QStringLiteral("1")));
    QVERIFY(!SetIniData(path(), QString(), QStringLiteral("k"), QStringLiteral("1")));
    // Blanks around a key are cut when reading, so a key of blanks alone has no name left to be
    // found by.
    QVERIFY(!SetIniData(path(), QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("1")));
    // One comparison after all four calls is enough, as any of them that wrote something would
    // show here.
    QCOMPARE(readBytes(), before);
}

void TestIniFile::notAFileIsNeitherReadNorWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
    QTest::newRow("folder") << QStringLiteral("folder");
}

// A FIFO would hold the reader until a writer comes, /dev/zero never ends:
// such a settings file gives the defaults at once and is not replaced.
void TestIniFile::notAFileIsNeitherReadNorWritten()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0644), 0);
    } else if (kind == QLatin1String("zero")) {
        // The path itself is a link, so the check has to judge what it leads to and not the link.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path()));
    } else {
        QVERIFY(QDir().mkpath(path()));
    }
    QCOMPARE(CheckSettingsFile(path()), SettingsFileState::NotRegular);
    QCOMPARE(GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("d")),
             QStringLiteral("d"));
    // Opening the FIFO for writing could wait for a reader, and /dev/zero would swallow the bytes
    // and report success.
    QVERIFY(!SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("1")));
    const QFileInfo after(path());
    // Each kind needs its own proof that it was not replaced: the link still points to its target,
    // the FIFO exists but is neither file nor folder, the folder is still one.
    if (kind == QLatin1String("zero")) {
        QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(after.exists() && !after.isFile() && !after.isDir());
    } else {
        QVERIFY(after.isDir());
    }
#else
    QSKIP("FIFOs and /dev/zero need POSIX");
#endif
}

// A settings file of the limit's length is read and written; one byte more
// and it is neither.
void TestIniFile::sizeLimit()
{
    QCOMPARE(CheckSettingsFile(path()), SettingsFileState::Usable); // nothing there yet
    const QByteArray head = "[AppSetting]\nmode=1\n";
    const QByteArray tail = "\n";
    // A single comment line of semicolons fills the file up. The head has 20 bytes and the tail 1,
    // so the limit less 21 are needed to meet it exactly.
    QByteArray bytes =
        head + QByteArray(kSettingsSizeLimit - head.size() - tail.size(), ';') + tail;
    QCOMPARE(bytes.size(), kSettingsSizeLimit);
    writeBytes(bytes);
    QCOMPARE(CheckSettingsFile(path()), SettingsFileState::Usable);
    QCOMPARE(GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"), QString()),
             QStringLiteral("1"));
    // The new value is as long as the old one. A longer one would take the file past the limit and
    // test something else.
    QVERIFY(SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                       QStringLiteral("2")));
    QCOMPARE(readBytes().size(), kSettingsSizeLimit); // "1" became "2"

    bytes = readBytes() + ';';
    writeBytes(bytes);
    QCOMPARE(CheckSettingsFile(path()), SettingsFileState::TooLarge);
    // The file holds mode=2, so an empty result shows that it was not read at all.
    QCOMPARE(GetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"), QString()),
             QString());
    QVERIFY(!SetIniData(path(), QStringLiteral("AppSetting"), QStringLiteral("mode"),
                        QStringLiteral("3")));
    QCOMPARE(readBytes(), bytes);
}

// Written out instead of using QtTest's main macro because the child role has to branch off first.
// The application object comes before both roles, as applicationFilePath relies on it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // This has to come before qExec, which would refuse --child as an unknown option. Both the
    // count and the first argument must match, so ordinary QtTest arguments still go through to
    // the tests.
    if (argc == 4 && qstrcmp(argv[1], kChildArg) == 0) {
        return childMain(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    TestIniFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_inifile.moc"
