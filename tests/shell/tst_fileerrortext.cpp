// The texts made from the engine's error values: the first line for each
// kind, a failed file call with and without the system's reason, and the
// order of the detail lines below the first.

#include "shell/text/FileErrorText.h"

#include <QCoreApplication>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace vz4;

namespace {

// The reason the messages give for an error code.
QString systemText(int code)
{
    return SystemErrorText(code);
}

// The defaults, code 0 and an empty text, stand for a failed call for which the system gave no
// reason.
FileFault fault(FileOperation operation, int code = 0, const QString &text = {})
{
    FileFault f;
    f.operation = operation;
    f.systemError = code;
    f.systemText = text;
    return f;
}

} // namespace

class TestFileErrorText : public QObject
{
    Q_OBJECT

private slots:
    void summaryPerKind_data();
    void summaryPerKind();
    void faultLine_data();
    void faultLine();
    void backupFolderLines();
    void keptAndBackupLinesFollowTheFault_data();
    void keptAndBackupLinesFollowTheFault();
};

// The flag is true for the kinds where a store gave up with the file untouched. Nothing compares
// these rows with the enum, so a new kind has to be added by hand to be covered.
void TestFileErrorText::summaryPerKind_data()
{
    QTest::addColumn<FileErrorKind>("kind");
    QTest::addColumn<bool>("nothingWritten");

    QTest::newRow("Missing") << FileErrorKind::Missing << false;
    QTest::newRow("LinkLoop") << FileErrorKind::LinkLoop << false;
    QTest::newRow("PathTooLong") << FileErrorKind::PathTooLong << false;
    QTest::newRow("CannotOpen") << FileErrorKind::CannotOpen << false;
    QTest::newRow("CannotRead") << FileErrorKind::CannotRead << false;
    QTest::newRow("TooShort") << FileErrorKind::TooShort << false;
    QTest::newRow("TablesNotFound") << FileErrorKind::TablesNotFound << false;
    QTest::newRow("TooLarge") << FileErrorKind::TooLarge << false;
    QTest::newRow("LooksPlain") << FileErrorKind::LooksPlain << false;
    QTest::newRow("LooksPk") << FileErrorKind::LooksPk << false;
    QTest::newRow("TablesOverlap") << FileErrorKind::TablesOverlap << false;
    QTest::newRow("NotWritable") << FileErrorKind::NotWritable << true;
    QTest::newRow("ChangedOnDisk") << FileErrorKind::ChangedOnDisk << true;
    QTest::newRow("Locked") << FileErrorKind::Locked << true;
    QTest::newRow("BackupFailed") << FileErrorKind::BackupFailed << true;
    QTest::newRow("StrayWrite") << FileErrorKind::StrayWrite << true;
    QTest::newRow("TablesMoved") << FileErrorKind::TablesMoved << true;
    QTest::newRow("WriteFailed") << FileErrorKind::WriteFailed << true;
    QTest::newRow("ReplaceFailed") << FileErrorKind::ReplaceFailed << true;
    // For these two the new bytes may already be in the file, so the text must not claim that
    // nothing was written.
    QTest::newRow("VerifyFailed") << FileErrorKind::VerifyFailed << false;
    QTest::newRow("InPlaceFailed") << FileErrorKind::InPlaceFailed << false;
}

void TestFileErrorText::summaryPerKind()
{
    QFETCH(FileErrorKind, kind);
    QFETCH(bool, nothingWritten);

    FileError error;
    error.kind = kind;
    // With the kind alone set there are no detail lines, so the message has to equal the summary.
    const QString bare = FileErrorMessage(error);
    QCOMPARE(bare, FileErrorSummary(kind));
    QVERIFY(bare.contains(QStringLiteral("ユーザーファイル")));
    QVERIFY(!bare.contains(QLatin1Char('\n')));
    // Comparing with the flag checks both directions: the sentence must be there when it is true
    // and must be absent when it is false.
    QCOMPARE(bare.contains(QStringLiteral("何も書き込んでいません")), nothingWritten);

    // The system's reason goes on a line of its own.
    error.fault = fault(FileOperation::OpenToRead, 0, QStringLiteral("Permission denied"));
    QCOMPARE(FileErrorMessage(error), bare + QStringLiteral("\nPermission denied"));
    // Nothing failed: no text, whatever else the value holds.
    error.kind = FileErrorKind::None;
    // The fault from above is still set, so this shows that the kind decides and not the details.
    QVERIFY(FileErrorMessage(error).isEmpty());
}

// With a reason, the text is what failed, a colon and the reason; without one it is a full
// sentence ending in a full stop. The rows pair both forms with operations that have a system
// error and with comparisons, such as a differing length, that have none.
void TestFileErrorText::faultLine_data()
{
    QTest::addColumn<FileFault>("fault");
    QTest::addColumn<QString>("text");

    const QString denied = systemText(EACCES);
    QTest::newRow("what, then the system's reason for its code")
        << fault(FileOperation::CheckWritable, EACCES)
        << QStringLiteral("書込用に開けません: ") + denied;
    QTest::newRow("a temporary file")
        << fault(FileOperation::SyncTemp, ENOSPC)
        << QStringLiteral("一時ファイルをディスクに書き出せません: ") + systemText(ENOSPC);
    QTest::newRow("no reason: a sentence of its own")
        << fault(FileOperation::Find) << QStringLiteral("ファイルが見つかりません。");
    QTest::newRow("not a regular file, no reason")
        << fault(FileOperation::CheckKind) << QStringLiteral("通常のファイルではありません。");
    QTest::newRow("read back shorter")
        << fault(FileOperation::LengthDiffers)
        << QStringLiteral("ファイルの長さが書き込んだ長さと異なります。");
    QTest::newRow("read back different")
        << fault(FileOperation::ContentDiffers)
        << QStringLiteral("読み戻した内容が書き込んだ内容と異なります。");
    // A failed read has no words of its own, so the line is the bare reason without a colon.
    QTest::newRow("a read: the reason alone")
        << fault(FileOperation::Read, 0, QStringLiteral("Input/output error"))
        << QStringLiteral("Input/output error");
    // With both a code and a text set, the text must not appear.
    QTest::newRow("the code wins over a text")
        << fault(FileOperation::Create, EACCES, QStringLiteral("ignored"))
        << QStringLiteral("ファイルを作成できません: ") + denied;
}

void TestFileErrorText::faultLine()
{
    // The fetched variable hides the helper fault() within this function.
    QFETCH(FileFault, fault);
    QFETCH(QString, text);
    QCOMPARE(FileFaultText(fault), text);
}

// Folders that refused the backup get one line each, in the order of the list. The first and last
// entries carry no fault and end in fixed words, while the middle one ends in the text of its own
// fault. The fault of the error itself stays at its default and adds no line.
void TestFileErrorText::backupFolderLines()
{
    FileError error;
    error.kind = FileErrorKind::BackupFailed;
    error.backupRefusals = {
        {BackupRefusal::Reason::FolderNotMade, QStringLiteral("/saves/backup"), {}},
        {BackupRefusal::Reason::FileFailed, QStringLiteral("/data/backup/User1.vz.bak"),
         fault(FileOperation::Write, ENOSPC)},
        {BackupRefusal::Reason::NamesUsedUp, QStringLiteral("/other/backup"), {}},
    };
    const QStringList lines = FileErrorMessage(error).split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{
                        FileErrorSummary(FileErrorKind::BackupFailed),
                        QStringLiteral("/saves/backup: フォルダを作成できません"),
                        QStringLiteral("/data/backup/User1.vz.bak: ファイルに書き込めません: ") +
                            systemText(ENOSPC),
                        QStringLiteral("/other/backup: 同じ名前のバックアップが多すぎます"),
                    }));
}

void TestFileErrorText::keptAndBackupLinesFollowTheFault_data()
{
    QTest::addColumn<FileErrorKind>("kind");
    QTest::addColumn<bool>("backupLine");
    // Only where the file may have lost its old bytes is the backup named.
    QTest::newRow("in place") << FileErrorKind::InPlaceFailed << true;
    QTest::newRow("read back") << FileErrorKind::VerifyFailed << true;
    QTest::newRow("written beside") << FileErrorKind::WriteFailed << false;
    QTest::newRow("not replaced") << FileErrorKind::ReplaceFailed << false;
}

// The order is fixed: summary, fault, path of the new contents, path of the backup. Comparing
// whole lists also catches an extra or a missing line.
void TestFileErrorText::keptAndBackupLinesFollowTheFault()
{
    QFETCH(FileErrorKind, kind);
    QFETCH(bool, backupLine);

    FileError error;
    error.kind = kind;
    error.fault = fault(FileOperation::Replace, EACCES);
    error.fault.keptPath = QStringLiteral("/saves/User1.vz.tmp-0000beef");
    // Set for each kind in the table, so whether the last line appears depends on the kind and not
    // on the path being empty.
    error.backupPath = QStringLiteral("/saves/backup/User1.vz.20261220-143005.bak");

    QStringList expected{
        FileErrorSummary(kind),
        QStringLiteral("ファイルを置き換えられません: ") + systemText(EACCES),
        QStringLiteral("新しい内容: /saves/User1.vz.tmp-0000beef"),
    };
    if (backupLine) {
        expected << QStringLiteral("バックアップ: /saves/backup/User1.vz.20261220-143005.bak");
    }
    QCOMPARE(FileErrorMessage(error).split(QLatin1Char('\n')), expected);
}

// Written out instead of using QTEST_MAIN because a QCoreApplication is enough for tests that only
// make texts, so no display is needed. The macro tells Qt Test where the source lies, and the
// result of qExec() becomes the exit code, nonzero when a test failed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestFileErrorText test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileerrortext.moc"
