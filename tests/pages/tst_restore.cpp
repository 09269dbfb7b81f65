/*
 * Drives backup and restore through the window and compares the bytes on disk afterwards. A
 * StoredWindow starts on a sample, types one new number and stores it, which leaves a single
 * backup of the first version. A test then opens the restore frame, queues the answer to the
 * coming question and clicks the button. The outcomes range from a confirmed or cancelled restore
 * to backups whose tables do not fit the loaded file and a file that changed on disk after the
 * load.
 */
#include "helper_pagewindow.h"

#include "controls/uctUDText.h"
#include "shell/text/FileErrorText.h"
#include "userfile/UserFileBackup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vz4;

namespace {

constexpr int kAthens = 32;
// Byte offset of the 16-bit money number inside a city record.
constexpr int kMoney = 25;

// The window on a sample stored once with the money of its first city
// changed: the file's folder holds one backup, of the sample as it was.
class StoredWindow : public PageWindow
{
public:
    explicit StoredWindow(Sample::Edition edition) : sample(Sample::makeSample(edition))
    {
        BackupSession::thisRun().setFallbackFolder(m_fallback.path());
        start(sample);
        original = fileBytes();
        const qint64 at =
            sample.layout.cityBase + qint64(kAthens) * sample.layout.cityStride + kMoney;
        // If the sample already held 12345, typing it would change nothing and original and stored
        // would be equal; 12346 is typed then.
        typed = Sample::u16(original, at) == 12345 ? 12346 : 12345;
        typeNumber(QStringLiteral("uctMoney"), QString::number(typed));
        // A failed store leaves the array empty, so a test can tell it from a store that worked.
        stored = store({0}) ? fileBytes() : QByteArray();
    }
    // The session outlives this object. This body runs before m_fallback is destroyed, so the path
    // is cleared while its folder still exists.
    ~StoredWindow() { BackupSession::thisRun().setFallbackFolder(QString()); }

    QString backupFolder() const
    {
        return QFileInfo(userFile()).absolutePath() + QStringLiteral("/backup");
    }
    int backupCount() const { return int(QDir(backupFolder()).entryList(QDir::Files).size()); }
    QTreeWidget *backups() const { return find<QTreeWidget>(QStringLiteral("lstBackups")); }
    QTreeWidget *restoreChanges() const
    {
        return find<QWidget>(QStringLiteral("frmRestore"))
            ->findChild<QTreeWidget *>(QStringLiteral("lstChanges"));
    }
    double money() const { return find<uctUDText>(QStringLiteral("uctMoney"))->value(); }
    // Counts the child rows and not their parents: two parents with 1 and 3 children give 4.
    int lines(QTreeWidget *list) const
    {
        int n = 0;
        for (int k = 0; k < list->topLevelItemCount(); ++k) {
            n += list->topLevelItem(k)->childCount();
        }
        return n;
    }

    Sample::SampleFile sample;
    QByteArray original;
    QByteArray stored;
    int typed = 0;

private:
    QTemporaryDir m_fallback;
};

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT

private slots:
    void restoresABackup_data() { addEditions(); }
    void restoresABackup();
    void refusesABackupOfAnotherFile();
    void refusedStoreLeavesTheFileWhole();
};

void TestRestore::restoresABackup()
{
    QFETCH(Sample::Edition, edition);
    StoredWindow w(edition);
    QVERIFY(!w.stored.isEmpty() && w.stored != w.original);
    QCOMPARE(w.backupCount(), 1);

    w.trigger(QStringLiteral("restore"));
    QVERIFY(w.find<QWidget>(QStringLiteral("frmRestore"))->isVisible());
    QCOMPARE(w.backups()->topLevelItemCount(), 1);
    QCOMPARE(w.backups()->topLevelItem(0)->text(1), QLocale().formattedDataSize(w.original.size()));
    // Column 2 is the number of changes and has to agree with the change list: the money alone
    // differs.
    QCOMPARE(w.backups()->topLevelItem(0)->text(2), QStringLiteral("1"));
    QCOMPARE(w.lines(w.restoreChanges()), 1);
    // Column 3 is the value in the file now, the one a restore replaces, hence the typed number
    // and not the backup's.
    QCOMPARE(w.restoreChanges()->topLevelItem(0)->child(0)->text(3), QString::number(w.typed));

    // The answer is queued before the click, because the question is asked and answered while
    // click() runs.
    w.prompts().replies.push_back(UserPrompts::Answer::Save);
    w.click(QStringLiteral("cmdRestore"));
    QCOMPARE(w.prompts().questions.size(), 1);
    QCOMPARE(w.fileBytes(), w.original);
    QVERIFY(w.prompts().messages.last().startsWith(QStringLiteral("復元完了!!")));
    // The version put aside first is the one stored, and the window shows the file again.
    QCOMPARE(w.backupCount(), 2);
    QVERIFY(!w.find<QWidget>(QStringLiteral("frmRestore"))->isVisible());
    QCOMPARE(
        w.money(),
        double(Sample::u16(w.original, w.sample.layout.cityBase +
                                           qint64(kAthens) * w.sample.layout.cityStride + kMoney)));

    // A restore the user turns down writes nothing.
    w.trigger(QStringLiteral("restore"));
    QCOMPARE(w.backups()->topLevelItemCount(), 2);
    w.prompts().replies.push_back(UserPrompts::Answer::Cancel);
    w.click(QStringLiteral("cmdRestore"));
    QCOMPARE(w.fileBytes(), w.original);
    QCOMPARE(w.backupCount(), 2);
}

void TestRestore::refusesABackupOfAnotherFile()
{
    StoredWindow w(Sample::Edition::Plain);
    // A copy of the other edition's file under a backup's name, and one of
    // this edition with its tables elsewhere (a byte longer at the front).
    const QByteArray pk = Sample::makeSample(Sample::Edition::Pk).bytes;
    QFile other(w.backupFolder() + QStringLiteral("/User1.vz.20200101-000000.bak"));
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write(pk) == pk.size());
    other.close();
    QFile moved(w.backupFolder() + QStringLiteral("/User1.vz.20200101-000000-2.bak"));
    QVERIFY(moved.open(QIODevice::WriteOnly) && moved.write(QByteArray(1, '\0') + w.original) > 0);
    moved.close();

    w.trigger(QStringLiteral("restore"));
    QCOMPARE(w.backups()->topLevelItemCount(), 3);
    // Row 0 is the backup made by the store; the two planted files come after it.
    for (int row : {1, 2}) {
        QTreeWidgetItem *item = w.backups()->topLevelItem(row);
        QCOMPARE(item->text(2), QStringLiteral("復元できません"));
        w.backups()->setCurrentItem(item);
        // With Save waiting, a question asked by mistake would be answered with yes, and the
        // checks on questions and bytes below would show it.
        w.prompts().replies.push_back(UserPrompts::Answer::Save);
        w.click(QStringLiteral("cmdRestore"));
        QVERIFY(w.prompts().messages.last().contains(QStringLiteral("復元できません")));
        QVERIFY(w.prompts().questions.isEmpty());
        QCOMPARE(w.fileBytes(), w.stored);
    }
}

void TestRestore::refusedStoreLeavesTheFileWhole()
{
    StoredWindow w(Sample::Edition::Plain);
    w.trigger(QStringLiteral("restore"));
    // Another program writes the file after the load.
    QByteArray changed = w.stored;
    // XOR with a nonzero mask changes the byte whatever it was (0x00 becomes 0x5a) and keeps the
    // length, so the file size does not give the change away.
    changed[changed.size() - 1] = char(changed.back() ^ 0x5a);
    QFile file(w.userFile());
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(changed) == changed.size());
    file.close();

    w.prompts().replies.push_back(UserPrompts::Answer::Save);
    w.click(QStringLiteral("cmdRestore"));
    // An error holding nothing but its kind gives the summary line alone, so the message shown
    // must carry no detail lines.
    FileError refused;
    refused.kind = FileErrorKind::ChangedOnDisk;
    QCOMPARE(w.prompts().messages.last(), FileErrorMessage(refused));
    QCOMPARE(w.fileBytes(), changed);
    QCOMPARE(w.backupCount(), 1);
}

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
