/*
 * Starts the built vz4cli as a child process and checks its exit status, its two output streams
 * and what it leaves on disk. The tests build sample user files and change sets in one temporary
 * directory, run the command on them through a shared helper, and compare the result with fixed
 * texts or with what the engine's own functions give in this process. A shared counter keeps the
 * paths of different samples apart, so no test needs another to have run before it. Statuses
 * follow one pattern: 0 for done, 1 for a refusal, 2 for wrong usage, except that diff uses 1 for
 * files that differ and 2 for trouble.
 */
#include "helper_samples.h"
#include "shell/text/FileErrorText.h"
#include "userfile/UserFileIo.h"
#include "userfile/exchange/TableCatalogue.h"
#include "userfile/exchange/TableExport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vz4;

// Lets a test's data table hold an Edition as a column and QFETCH read it back. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(Edition)

namespace {

struct Run
{
    // Stays -1 when the process did not start, crashed or ran out of time. No test expects -1, so
    // such a run fails at its first status check, and err then says which of these happened.
    int exitCode = -1;
    // Kept as raw bytes, so exports can be compared byte for byte, line ends and byte order mark
    // included. Empty when the output went to a file.
    QByteArray out;
    QString err;
};

struct RunOptions
{
    QString standardOutputFile; // instead of a pipe
    // Entries have the form NAME=value. A name that the test's own environment already holds is
    // replaced for the child.
    QStringList environment;    // added to the test's
    bool unprivileged = false;  // as user 65534, through setpriv
};

// Runs the built vz4cli with args, feeding input to its standard input.
Run runCli(const QStringList &args, const QByteArray &input = {}, const RunOptions &options = {})
{
    QProcess process;
    if (!options.standardOutputFile.isEmpty()) {
        process.setStandardOutputFile(options.standardOutputFile);
    }
    if (!options.environment.isEmpty()) {
        // setProcessEnvironment replaces the child's whole environment, so the additions go on top
        // of a copy of the current one. Otherwise the child would lose PATH and the like.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &pair : options.environment) {
            // Only the first '=' separates name and value: "A=b=c" gives the name A and the value
            // "b=c".
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        }
        process.setProcessEnvironment(env);
    }
    QString program = QStringLiteral(VZ4CLI_PATH);
    QStringList arguments = args;
    if (options.unprivileged) {
        // setpriv reads its own options up to the first plain word, which is the program to run.
        // So the path of vz4cli has to come after them, followed by the arguments meant for vz4cli
        // itself.
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), program} +
                    args;
        // Without setpriv on the machine this is an empty path and the run ends as "did not
        // start". A test that sets unprivileged should look for setpriv first and skip.
        program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    }
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(30000)) {
        run.err = QStringLiteral("did not start");
        return run;
    }
    process.write(input);
    // Gives the child its end of input. A command told to read "-" would otherwise wait for more
    // until the time limit below, even when input is empty.
    process.closeWriteChannel();
    // The exit status is checked as well because exitCode() means nothing after a crash. A child
    // still running when the time is up is killed by the destructor of QProcess.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The index of the field of that key in a table of the field list.
qsizetype fieldIndex(const QJsonArray &fields, const char *key)
{
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (fields.at(k).toObject().value("key").toString() == QLatin1String(key)) {
            return k;
        }
    }
    // QJsonArray::at(-1) gives an undefined value, which turns into an empty object. A key that is
    // missing therefore fails the caller's comparison and does not read outside the array.
    return -1;
}

} // namespace

// Qt Test runs the private slots as tests, but calls a slot ending in _data first, to fill the
// rows for the slot of the same name. One object serves them all, so m_dir and m_folders live on
// from test to test and from row to row.
class TestVz4Cli : public QObject
{
    Q_OBJECT

private:
    QString sample(Edition edition, const QString &baseName = QStringLiteral("User1"));
    QString writeText(const QString &name, const QByteArray &text);

    QTemporaryDir m_dir;
    // Raised before each use, so the first number is 1. It names a folder in sample() and starts a
    // file name in writeText(): if the counter stands at 2, writing "c.json" gives "3c.json". Code
    // that makes its own numbered folder must raise it too, as refusedLoadsSayWhy() does.
    int m_folders = 0;

private slots:
    void help_data();
    void help();
    void wrongUsage_data();
    void wrongUsage();
    void exportWritesTheEngineExport_data();
    void exportWritesTheEngineExport();
    void exportOfAnUnchangedFileAppliesAsNoChange_data();
    void exportOfAnUnchangedFileAppliesAsNoChange();
    void refusedChangesWriteNothing_data();
    void refusedChangesWriteNothing();
    void dryRunListsAndWritesNothing();
    void applyWritesAndDiffShowsIt();
    void filesThatCannotBeUsed();
    void diffSaysWhichTablesItCannotCompare();
    void refusedLoadsSayWhy_data();
    void refusedLoadsSayWhy();
    void failedOutputIsAnError_data();
    void failedOutputIsAnError();
    void outputFileIsReplacedWhole();
    void quietAndEndOfOptions();
    void csvGoesBothWays();
    void changeSetWithoutEnd();
    void backupFallsBackToTheWindowsFolder();
    void fieldsListsTheCatalogue();
};

QString TestVz4Cli::sample(Edition edition, const QString &baseName)
{
    // Each sample in its own folder, so a test never sees another's file.
    const QString folder = m_dir.filePath(QString::number(++m_folders));
    QDir().mkpath(folder);
    return WriteSampleFile(edition, folder, baseName);
}

QString TestVz4Cli::writeText(const QString &name, const QByteArray &text)
{
    const QString path = m_dir.filePath(QString::number(++m_folders) + name);
    // An empty path tells the caller that the text could not be written.
    return WriteWholeFile(path, text) ? path : QString();
}

void TestVz4Cli::help_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("shows"); // a line the help holds

    QTest::newRow("--help") << QStringList{"--help"} << "fields  表ごとのフィールドを一覧にします";
    QTest::newRow("help") << QStringList{"help"} << "diff    同じ版の二つのユーザーファイル";
    QTest::newRow("help apply") << QStringList{"help", "apply"} << "apply   変更セットを検査し";
    // Asking for help wins over everything else on the line: x.vz is not made by any test and the
    // change set is left out, yet the run has to end with status 0.
    QTest::newRow("apply --help") << QStringList{"apply", "x.vz", "--help"}
                                  << "apply   変更セットを検査し";
    QTest::newRow("diff -h") << QStringList{"diff", "-h"} << "diff(1) と同じく";
}

void TestVz4Cli::help()
{
    QFETCH(QStringList, args);
    QFETCH(QString, shows);
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    // Holds for every row: a command's own help opens with the same usage lines as the general one
    // and differs only further down.
    QVERIFY(out.startsWith(QStringLiteral("使い方:\n  vz4cli export ユーザーファイル")));
    QVERIFY2(out.contains(shows), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("終了ステータス: 0 完了、1 拒否")));
    // A command's help is that command's alone.
    if (args.size() > 1 && args[0] != QLatin1String("help")) {
        // Applies to the rows that begin with the command, "apply x.vz --help" and "diff -h". The
        // general help describes fields, so the absence of that line shows that the text is for
        // one command.
        QVERIFY(!out.contains(QStringLiteral("fields  表ごと")));
    }
    const Run version = runCli({"--version"});
    QCOMPARE(version.exitCode, 0);
    // VZ_VERSION is a string literal that the compiler joins to its neighbours, so the test has to
    // be built with the same version as the program. The comparison covers the whole output,
    // newline included.
    QCOMPARE(version.out, QByteArray("vz4cli " VZ_VERSION "\n"));
}

void TestVz4Cli::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each row here expects 2. None of the files named in the rows is created, so the arguments
    // have to be judged before any file is opened; otherwise the message would be about a missing
    // file.
    QTest::addColumn<int>("status");

    QTest::newRow("no command") << QStringList{} << "コマンドを指定してください" << 2;
    QTest::newRow("unknown command")
        << QStringList{"import", "x.vz"} << "不明なコマンド 'import' です" << 2;
    QTest::newRow("unknown option before the command")
        << QStringList{"--force"} << "不明なオプション '--force' です" << 2;
    QTest::newRow("help of an unknown command")
        << QStringList{"help", "import"} << "不明なコマンド 'import' です" << 2;
    QTest::newRow("export without a file")
        << QStringList{"export"} << "export にはユーザーファイルを一つ指定します" << 2;
    QTest::newRow("export of two files")
        << QStringList{"export", "a.vz", "b.vz"} << "export にはユーザーファイルを一つ" << 2;
    QTest::newRow("csv without a table")
        << QStringList{"export", "a.vz", "--format", "csv"} << "CSV は一つの表を持ちます" << 2;
    // Uses both spellings, "--table=cities" and "--table queens". Both have to count, since the
    // message is about having more than one table.
    QTest::newRow("csv of two tables")
        << QStringList{"export", "a.vz", "--format=csv", "--table=cities", "--table", "queens"}
        << "CSV は一つの表を持ちます" << 2;
    QTest::newRow("excel of json")
        << QStringList{"export", "a.vz", "--excel"} << "--excel は CSV の書き出しにだけ" << 2;
    QTest::newRow("unknown format") << QStringList{"export", "a.vz", "--format", "xml"}
                                    << "不明な形式 'xml' です（json, csv）" << 2;
    QTest::newRow("unknown table")
        << QStringList{"export", "a.vz", "--table=heroes"} << "不明な表 'heroes' です" << 2;
    QTest::newRow("option without value")
        << QStringList{"export", "a.vz", "--table"} << "--table には値が必要です" << 2;
    QTest::newRow("flag with a value") << QStringList{"apply", "a.vz", "c.json", "--dry-run=yes"}
                                       << "--dry-run は値を取りません" << 2;
    // --table may be repeated and adds up, but --format has a single value. A second one is
    // refused, not taken as the one that counts.
    QTest::newRow("format twice") << QStringList{"export", "a.vz", "--format", "csv",
                                                 "--format=json"}
                                  << "--format は一度だけ指定できます" << 2;
    QTest::newRow("unknown option") << QStringList{"apply", "a.vz", "c.json", "--force"}
                                    << "不明なオプション '--force' です" << 2;
    QTest::newRow("unknown short option")
        << QStringList{"export", "-x", "a.vz"} << "不明なオプション '-x' です" << 2;
    QTest::newRow("apply without changes")
        << QStringList{"apply", "a.vz"} << "apply にはユーザーファイルと変更セットを指定します"
        << 2;
    QTest::newRow("user file from standard input")
        << QStringList{"export", "-"} << "ユーザーファイルを標準入力から読めません" << 2;
    QTest::newRow("diff of one file")
        << QStringList{"diff", "a.vz"} << "diff にはファイルを二つ指定します" << 2;
    // An export and standard input can each be one side of a diff, but not both sides at once. The
    // other side has to be a user file.
    QTest::newRow("diff of two exports")
        << QStringList{"diff", "a.json", "-"} << "少なくとも一つはユーザーファイル" << 2;
    QTest::newRow("fields of a file")
        << QStringList{"fields", "a.vz"} << "fields にはオプションだけを指定します" << 2;
}

void TestVz4Cli::wrongUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(int, status);
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Matched only up to the program's name, so the command named after it may differ from row to
    // row.
    QVERIFY2(run.err.contains(QStringLiteral("使い方は 'vz4cli ")), qPrintable(run.err));
    // Complaints go to standard error alone, so a reader of the command's output never takes them
    // for data.
    QVERIFY(run.out.isEmpty());
}

void TestVz4Cli::exportWritesTheEngineExport_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain json") << Edition::Plain << QStringList{};
    // The table is given as two separate items because the test finds its name by looking for
    // "--table" and taking the next item. Written as "--table=queens" it would not be found, and
    // the expected text would be that of all tables.
    QTest::newRow("pk one table json") << Edition::Pk << QStringList{"--table", "queens"};
    QTest::newRow("pk csv") << Edition::Pk << QStringList{"--format", "csv", "--table", "cities"};
}

void TestVz4Cli::exportWritesTheEngineExport()
{
    QFETCH(Edition, edition);
    QFETCH(QStringList, options);
    const QString path = sample(edition);
    const Run run = runCli(QStringList{"export", path} + options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("vz4cli: %1 を読み込んでいます").arg(path)),
             qPrintable(run.err));

    const LoadOutcome load = ReadUserFile(path);
    QVERIFY(load.error.ok());
    const qsizetype t = options.indexOf(QStringLiteral("--table"));
    // For the row "pk csv" the options are --format, csv, --table, cities: t is 2 and item 3 is
    // the name. Without the option t is -1 and the table is null.
    const CatalogueTable *table = t >= 0 ? FindCatalogueTable(options.at(t + 1)) : nullptr;
    // The engine's export of the same file, made in this process. A null table becomes an empty
    // list, which has to match a run without --table. The CSV branch dereferences the pointer, so
    // a CSV row must name a table. The last JSON argument has to be the very text the command
    // passes, or the bytes differ.
    const QByteArray expected =
        options.contains(QStringLiteral("csv"))
            ? ExportTableCsv(load.file, *table)
            : ExportTablesJson(load.file, table ? QList{table} : QList<const CatalogueTable *>{},
                               QStringLiteral("vz4cli " VZ_VERSION));
    QVERIFY(run.out == expected);
}

void TestVz4Cli::exportOfAnUnchangedFileAppliesAsNoChange_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::newRow("plain") << Edition::Plain;
    QTest::newRow("pk") << Edition::Pk;
}

void TestVz4Cli::exportOfAnUnchangedFileAppliesAsNoChange()
{
    QFETCH(Edition, edition);
    const QString path = sample(edition);
    const QByteArray before = ReadWholeFile(path);
    const Run exported = runCli({"export", path});
    QCOMPARE(exported.exitCode, 0);
    // The export goes back in as it is: an export is also a valid change set, one that sets each
    // value to what it already is.
    const QString changes = writeText(QStringLiteral("export.json"), exported.out);
    const Run applied = runCli({"apply", path, changes});
    QCOMPARE(applied.exitCode, 0);
    QVERIFY(applied.out.isEmpty());
    QVERIFY2(applied.err.contains(QStringLiteral("変更セットは何も変えません")),
             qPrintable(applied.err));
    QVERIFY(ReadWholeFile(path) == before);
    // Nothing was stored: no file beside it either, and no backup.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 1);
    // The backup folder would stand beside the file. The count above takes in files only, so a
    // folder has to be looked for separately.
    QVERIFY(!QFileInfo::exists(QFileInfo(path).path() + QStringLiteral("/backup")));
}

void TestVz4Cli::refusedChangesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("reasons");

    QTest::newRow("malformed json")
        << QByteArray("{\"tables\": ") << QStringList{"JSON の書式が正しくありません（1 行"};
    // One change set with four faults, and each has to be reported in the same run. The loyalty of
    // 100 is within its range of 0..100 and gives no message, 256 is one above the limit of merit,
    // and the name has nine characters where eight fit.
    QTest::newRow("unknown table and field, out of range, name too long")
        << QByteArray(R"({"tables": {"heroes": [],
            "generals": [{"no": 1, "loyalty": 100, "strength": 3},
                         {"no": 2, "merit": 256, "name": "一二三四五六七八九"}]}})")
        << QStringList{"heroes: 不明な表です", "generals 1 strength: 不明なフィールドです",
                       "generals 2 merit: 256 は範囲 0..255 の外です",
                       "generals 2 name: \"一二三四五六七八九\" は 8 文字より長い名前です"};
    // Names within a table have to be unique. The message says which record already holds the
    // name, here record 1.
    QTest::newRow("name taken")
        << QByteArray(R"({"tables": {"regions": [{"no": 2, "name": "華北"}]}})")
        << QStringList{"regions 2 name: \"華北\" はすでにレコード 1 の名前です"};
    // A key given twice is refused, because 1300 and 1301 cannot both be meant. The message gives
    // the path to the object that holds the key.
    QTest::newRow("a key twice")
        << QByteArray(R"({"tables": {"playDate": [{"no": 0, "year": 1300, "year": 1301}]}})")
        << QStringList{"キー \"year\" が「tables.playDate[0]」に二度あります"};
}

void TestVz4Cli::refusedChangesWriteNothing()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, reasons);
    const QString path = sample(Edition::Plain);
    const QByteArray before = ReadWholeFile(path);
    const Run run = runCli({"apply", path, writeText(QStringLiteral("bad.json"), json)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(
        QStringLiteral("vz4cli: 変更セットを受け付けられません。何も書き込みませんでした:\n")));
    for (const QString &reason : reasons) {
        // Each reason stands on its own line, indented by two more spaces than the heading above
        // the list.
        QVERIFY2(run.err.contains(QStringLiteral("vz4cli:   ") + reason), qPrintable(run.err));
    }
    // One language, every line marked as vz4cli's.
    for (const QString &line : run.err.split(u'\n', Qt::SkipEmptyParts)) {
        QVERIFY2(line.startsWith(QStringLiteral("vz4cli: ")), qPrintable(line));
    }
    QVERIFY(run.out.isEmpty());
    QVERIFY(ReadWholeFile(path) == before);
}

void TestVz4Cli::dryRunListsAndWritesNothing()
{
    const QString path = sample(Edition::Pk);
    const QByteArray before = ReadWholeFile(path);
    const QByteArray json = R"({"tables": {"cities": [{"no": 1, "defence": 420}]}})";
    const Run run = runCli({"apply", path, "-", "--dry-run"}, json);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    // The change set gives only the defence, but two fields change: the listing also shows a scale
    // that becomes 4 along with the defence of 420. Old values and the city's name depend on the
    // sample, so only the fixed parts of each line are checked.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("cities 1 \"") && lines[0].contains("\" scale: ") &&
                 lines[0].endsWith(" -> 4"),
             lines[0].constData());
    QVERIFY(lines[1].contains("\" defence: ") && lines[1].endsWith(" -> 420"));
    // The count covers changed fields, not entries in the change set, so it has to agree with the
    // two lines above.
    QVERIFY2(run.err.contains(QStringLiteral("試行のみ: cities の 2 個のフィールドが変わります")),
             qPrintable(run.err));
    QVERIFY(ReadWholeFile(path) == before);
}

void TestVz4Cli::applyWritesAndDiffShowsIt()
{
    // The two samples start out with the same data. The first is never written to, so the
    // differences between them later are exactly what apply did to the second.
    const QString original = sample(Edition::Plain, QStringLiteral("User1"));
    const QString path = sample(Edition::Plain, QStringLiteral("User2"));
    const QByteArray before = ReadWholeFile(path);
    const QByteArray json = R"({"tables": {"generals": [{"no": 4, "loyalty": 77}],
                                "playDate": [{"no": 0, "year": 1300}]}})";
    const Run applied = runCli({"apply", path, writeText(QStringLiteral("c.json"), json)});
    QCOMPARE(applied.exitCode, 0);
    QVERIFY2(applied.err.contains(QStringLiteral("generals, playDate を書き込んでいます")),
             qPrintable(applied.err));
    const QByteArray after = ReadWholeFile(path);
    // Values are replaced where they stand, so the file must keep its length while its bytes
    // change.
    QCOMPARE(after.size(), before.size());
    QVERIFY(after != before);
    // Every run of vz4cli is a run of its own: its store backs the file up first.
    const QStringList backups =
        QDir(QFileInfo(path).path() + QStringLiteral("/backup")).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    const QString backup = QFileInfo(path).path() + QStringLiteral("/backup/") + backups.first();
    QVERIFY(ReadWholeFile(backup) == before);
    QVERIFY2(applied.err.contains(QStringLiteral("変更前のファイルは ")), qPrintable(applied.err));
    QVERIFY2(applied.err.contains(backups.first()), qPrintable(applied.err));

    // diff's status is diff(1)'s: 1 when the files differ, 0 when they agree.
    const Run diff = runCli({"diff", original, path});
    QCOMPARE(diff.exitCode, 1);
    // Both commands list changes in the same form, table, number, quoted name, field, old and new
    // value, and in the same order. That makes the two outputs equal byte for byte.
    QCOMPARE(diff.out, applied.out);
    // Read back only to learn the name of general 4, which the expected line quotes. The text then
    // does not depend on what the sample calls him.
    const LoadOutcome load = ReadUserFile(path);
    QVERIFY(diff.out.contains(QStringLiteral("generals 4 \"%1\" loyalty: ")
                                  .arg(load.file.model.generals[4].name)
                                  .toUtf8()));
    QVERIFY(diff.out.contains(" -> 77\n"));
    // A playDate record has no name, so no quoted part stands between its number and the field.
    QVERIFY(diff.out.contains("playDate 0 year: 1203 -> 1300\n"));
    const Run same = runCli({"diff", original, original});
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(same.out, QByteArray());

    // As data, and against an export of the first file, in either order.
    const Run asData = runCli({"diff", "--format=json", original, path});
    QCOMPARE(asData.exitCode, 1);
    QJsonParseError error{};
    const QJsonObject doc = QJsonDocument::fromJson(asData.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.value("format").toInt(), 1);
    const QJsonArray differences = doc.value("differences").toArray();
    QCOMPARE(differences.size(), 2);
    const QJsonObject first = differences.at(0).toObject();
    QCOMPARE(first.value("table").toString(), QStringLiteral("generals"));
    QCOMPARE(first.value("no").toInt(), 4);
    QCOMPARE(first.value("name").toString(), load.file.model.generals[4].name);
    QCOMPARE(first.value("field").toString(), QStringLiteral("loyalty"));
    QCOMPARE(first.value("after").toInt(), 77);

    const QString exported =
        writeText(QStringLiteral("original.json"), runCli({"export", original}).out);
    const Run fromExport = runCli({"diff", exported, path});
    QCOMPARE(fromExport.exitCode, 1);
    QCOMPARE(fromExport.out, diff.out);
    // Here the changed file comes first and the export of the original arrives through standard
    // input. Before and after trade places: 1300 -> 1203 instead of 1203 -> 1300. With -q nothing
    // may appear on standard error, although the files differ.
    const Run toExport = runCli({"diff", "-q", path, "-"}, ReadWholeFile(exported));
    QCOMPARE(toExport.exitCode, 1);
    QVERIFY(toExport.out.contains("playDate 0 year: 1300 -> 1203\n"));
    QVERIFY(toExport.err.isEmpty());
    QCOMPARE(runCli({"diff", exported, original}).exitCode, 0);
}

void TestVz4Cli::filesThatCannotBeUsed()
{
    const QString plain = sample(Edition::Plain);
    const QString pk = sample(Edition::Pk);
    // The folder "none" is never created, so this path cannot exist.
    const QString missing = m_dir.filePath(QStringLiteral("none/User9.vz"));

    const Run editions = runCli({"diff", plain, pk});
    // Status 1 would claim that the files were compared and found to differ. Two editions cannot
    // be compared at all, so this is trouble, status 2.
    QCOMPARE(editions.exitCode, 2);
    QVERIFY2(editions.err.contains(QStringLiteral("同じ版のファイルだけを比べられます")),
             qPrintable(editions.err));

    // The missing file takes each place in turn: the only file, the second file of a diff, the
    // change set and the user file of apply. The message has to name the missing path, not the
    // other one.
    for (const QStringList &args :
         {QStringList{"export", missing}, QStringList{"diff", plain, missing},
          QStringList{"apply", plain, missing}, QStringList{"apply", missing, plain}}) {
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, args.first() == QLatin1String("diff") ? 2 : 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(missing), qPrintable(run.err));
    }

    // A change set for the other edition is refused as a whole.
    const Run other = runCli({"apply", plain, "-"}, R"({"edition": "pk", "tables": {}})");
    QCOMPARE(other.exitCode, 1);
    QVERIFY(other.err.contains(QStringLiteral("変更セットは \"pk\" 版用ですが")));
}

void TestVz4Cli::diffSaysWhichTablesItCannotCompare()
{
    const QString whole = sample(Edition::Plain);
    Sample::SampleFile cut = Sample::makeSample(Sample::Edition::Plain);
    // After this the standby table can no longer be found in the copy, while the rest of the file
    // still loads.
    Sample::removeStandbyPattern(cut);
    const QString noStandby = m_dir.filePath(QStringLiteral("NoStandby.vz"));
    QVERIFY(cut.writeTo(noStandby));
    const Run run = runCli({"diff", whole, noStandby});
    // A table that one file lacks does not count as a difference. It is only mentioned on standard
    // error, and the other tables decide the status.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
        run.err.contains(QStringLiteral("%1 に表 standby が見つからないため、この表は比べません")
                             .arg(noStandby)),
        qPrintable(run.err));
    QVERIFY(!run.out.contains("standby "));
}

void TestVz4Cli::refusedLoadsSayWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("size"); // > 0: made that long (sparse) behind the bytes
    QTest::addColumn<FileErrorKind>("kind");

    const Sample::SampleFile pk = Sample::makeSample(Sample::Edition::Pk);
    const Sample::SampleFile plain = Sample::makeSample(Sample::Edition::Plain);
    QTest::newRow("PK file named .vz")
        << pk.bytes << QStringLiteral("User1.vz") << qint64(0) << FileErrorKind::LooksPk;
    QTest::newRow("plain file named .vzp")
        << plain.bytes << QStringLiteral("User1.vzp") << qint64(0) << FileErrorKind::LooksPlain;
    QByteArray london = plain.bytes;
    // The offset is the base of the generals plus ten strides, the start of the record with index
    // 10. With this name in it the load has to end with TablesOverlap.
    Sample::putName(london, plain.layout.generalBase + 10 * plain.layout.generalStride,
                    QStringLiteral("ロンドン"));
    QTest::newRow("general named London")
        << london << QStringLiteral("User1.vz") << qint64(0) << FileErrorKind::TablesOverlap;
    // One byte above the limit, the smallest size that has to be refused.
    QTest::newRow("larger than any user file") << plain.bytes << QStringLiteral("User1.vz")
                                               << kUserFileSizeLimit + 1 << FileErrorKind::TooLarge;
}

// Every command refuses the file with the window's message, and writes nothing.
void TestVz4Cli::refusedLoadsSayWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(qint64, size);
    QFETCH(FileErrorKind, kind);

    const QString folder = m_dir.filePath(QString::number(++m_folders));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(fileName);
    QVERIFY(WriteWholeFile(path, bytes));
    if (size > 0) {
        // Done after the bytes are written, so the file still begins as a good sample and only its
        // length is at fault.
        QVERIFY(QFile::resize(path, size));
    }
    // A valid set that changes nothing. If apply refuses, the cause can only be the user file. In
    // the same way the diff below gets a good file as its first side.
    const QString changes = writeText(QStringLiteral("c.json"), R"({"tables": {}})");
    const QString other = sample(Edition::Plain);
    for (const QStringList &args :
         {QStringList{"export", path}, QStringList{"apply", path, changes},
          QStringList{"diff", other, path}}) {
        const Run run = runCli(args);
        // diff reports trouble as diff(1) does.
        QCOMPARE(run.exitCode, args.first() == QLatin1String("diff") ? 2 : 1);
        QVERIFY(run.out.isEmpty());
        // The expected words come from the function that gives the summary for this kind of error,
        // so a new wording needs no change here.
        QVERIFY2(run.err.contains(FileErrorSummary(kind)), qPrintable(run.err));
    }
    QCOMPARE(QFileInfo(path).size(), size > 0 ? size : bytes.size());
    // AllEntries takes in folders too, so a backup folder left by a refused apply would show up as
    // well as a stray file.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{fileName});
}

void TestVz4Cli::failedOutputIsAnError_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // The words in braces stand for paths that do not exist yet while the rows are filled in. The
    // test makes the files and then puts their paths in.
    QTest::newRow("json") << QStringList{"export", "{plain}"} << 1;
    QTest::newRow("csv") << QStringList{"export", "{plain}", "--format=csv", "--table=cities"} << 1;
    QTest::newRow("fields") << QStringList{"fields"} << 1;
    QTest::newRow("help") << QStringList{"--help"} << 1;
    // Status 1 from diff would mean that the files differ, so failed output has to be 2 here.
    QTest::newRow("diff") << QStringList{"diff", "{plain}", "{other}"} << 2;
    // The list of what would change cannot be shown: nothing is stored.
    QTest::newRow("apply") << QStringList{"apply", "{plain}", "{changes}"} << 1;
}

void TestVz4Cli::failedOutputIsAnError()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    // /dev/full can be opened, but each write to it fails as if the disk were full. Not every
    // system has it.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        QSKIP("no /dev/full");
    }
    const QString plain = sample(Edition::Plain);
    const QByteArray before = ReadWholeFile(plain);
    QString other = sample(Edition::Plain);
    // Makes the second file differ from the first. Without a difference diff would print nothing,
    // no write could fail and the row "diff" would test nothing.
    QVERIFY(runCli({"apply", other, "-"}, R"({"tables": {"playDate": [{"no": 0, "year": 1300}]}})")
                .exitCode == 0);
    args.replaceInStrings(QStringLiteral("{plain}"), plain);
    args.replaceInStrings(QStringLiteral("{other}"), other);
    args.replaceInStrings(QStringLiteral("{changes}"),
                          writeText(QStringLiteral("c.json"),
                                    R"({"tables": {"playDate": [{"no": 0, "year": 1300}]}})"));
    RunOptions options;
    options.standardOutputFile = QStringLiteral("/dev/full");
    const Run run = runCli(args, {}, options);
    QCOMPARE(run.exitCode, status);
    QVERIFY2(run.err.contains(QStringLiteral("vz4cli: 標準出力に書き出せませんでした: "
                                             "ディスクに空きがありません\n")),
             qPrintable(run.err));
    // The message may appear only once, however many writes fail during the run.
    QCOMPARE(run.err.count(QStringLiteral("書き出せませんでした")), 1);
    // Matters most for the row "apply": the list of changes has to be out before the file is
    // touched, so a failed listing leaves the file as it was.
    QVERIFY(ReadWholeFile(plain) == before);
}

void TestVz4Cli::outputFileIsReplacedWhole()
{
    const QString path = sample(Edition::Pk);
    const Run toStdout = runCli({"export", path, "--table", "queens"});
    QCOMPARE(toStdout.exitCode, 0);

    // A new file, then the same file again over an older content of another length.
    const QString target = m_dir.filePath(QStringLiteral("out/queens.json"));
    QDir().mkpath(QFileInfo(target).path());
    // The first round finds no target. The second puts 1048576 bytes of x in its place, so if a
    // shorter export were written over them without cutting the file, the rest of the x's would
    // break the comparison.
    for (const QByteArray &old : {QByteArray(), QByteArray(1 << 20, 'x')}) {
        if (!old.isEmpty()) {
            QVERIFY(WriteWholeFile(target, old));
        }
        const Run run = runCli({"export", "-o", target, path, "--table=queens"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.isEmpty());
        QVERIFY(ReadWholeFile(target) == toStdout.out);
        // Nothing but the output is left in its folder.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    // "-o -" is standard output.
    QCOMPARE(runCli({"export", path, "--table=queens", "--output=-"}).out, toStdout.out);

    // The command does not create missing folders for its output: it reports the path and the
    // reason, and nothing appears there.
    const QString missing = m_dir.filePath(QStringLiteral("none/queens.json"));
    const Run failed = runCli({"export", path, "-o", missing});
    QCOMPARE(failed.exitCode, 1);
    QVERIFY2(failed.err.contains(QStringLiteral("%1 に書き出せませんでした: ").arg(missing)),
             qPrintable(failed.err));
#ifdef Q_OS_WIN
    // The system's own words for a Windows error code, in its language.
    const QString reason = qt_error_string(3 /* ERROR_PATH_NOT_FOUND */);
#else
    const QString reason = QStringLiteral("ファイルまたはフォルダがありません");
#endif
    QVERIFY2(failed.err.contains(reason), qPrintable(failed.err));
    QVERIFY(!QFileInfo::exists(missing));
}

void TestVz4Cli::quietAndEndOfOptions()
{
    const QString path = sample(Edition::Plain);
    // A file named like an option, after "--".
    const QString dashed = QFileInfo(path).path() + QStringLiteral("/-q.vz");
    QVERIFY(QFile::copy(path, dashed));
    const Run quiet =
        runCli({"export", "-q", "--table", "regions", "--table=queens", "--", dashed});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.err, QString());
    const QJsonObject tables =
        QJsonDocument::fromJson(quiet.out).object().value("tables").toObject();
    // QJsonObject gives its keys sorted, so queens comes first although regions was asked for
    // first. The check is that both tables are there and no other, not how they are ordered in the
    // output.
    QCOMPARE(tables.keys(), (QStringList{"queens", "regions"}));
    const Run loud = runCli({"export", "--table", "regions", path});
    QVERIFY(loud.err.contains(QStringLiteral("を読み込んでいます")));
}

void TestVz4Cli::csvGoesBothWays()
{
    const QString path = sample(Edition::Pk);
    // A name a spreadsheet would run as a formula, then the CSV given back.
    QCOMPARE(runCli({"apply", path, "-"}, R"({"tables": {"regions": [{"no": 2, "name": "=1+1"}]}})")
                 .exitCode,
             0);
    const Run csv = runCli({"export", path, "--format", "csv", "--table", "regions"});
    QCOMPARE(csv.exitCode, 0);
    // The export puts an apostrophe before the name, so a spreadsheet takes it as text and does
    // not calculate 1+1.
    QVERIFY2(csv.out.contains("\n2,'=1+1,"), csv.out.constData());
    const QByteArray before = ReadWholeFile(path);
    // Neither --format nor --table is given, so apply has to work out both. It also has to take
    // the apostrophe off again: if it stayed, the name would become '=1+1 and count as a change.
    const Run same = runCli({"apply", path, writeText(QStringLiteral("regions.csv"), csv.out)});
    QVERIFY2(same.exitCode == 0, qPrintable(same.err));
    QVERIFY2(same.err.contains(QStringLiteral("変更セットは何も変えません")), qPrintable(same.err));

    // The spreadsheet form opens with a byte order mark and CR LF; given
    // back from standard input it is recognised as CSV of its table.
    const Run excel = runCli({"export", path, "--format=csv", "--table=regions", "--excel"});
    QVERIFY(excel.out.startsWith("\xEF\xBB\xBFno,name,cultureSphere\r\n"));
    // Both forms have the same number of lines; only the line ends differ.
    QCOMPARE(excel.out.count("\r\n"), csv.out.count('\n'));
    QByteArray edited = excel.out;
    // The line end and the number 2 in the pattern tie the replacement to the row of region 2. The
    // new name gets an apostrophe as well, as a spreadsheet user would see it, and it must not
    // become part of the name.
    edited.replace("\r\n2,'=1+1,", "\r\n2,'-2+3,");
    const Run applied = runCli({"apply", path, "-"}, edited);
    QCOMPARE(applied.exitCode, 0);
    // The quoted name after the number is the one the region had before the change.
    QVERIFY2(applied.out == "regions 2 \"=1+1\" name: \"=1+1\" -> \"-2+3\"\n",
             applied.out.constData());
    QVERIFY(ReadWholeFile(path) != before);

    // A refused cell names its row's record and the value.
    const Run refused = runCli({"apply", path, "--format=csv", "--table=regions", "-"},
                               "no,cultureSphere\n3,9\n4,x\n");
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("regions 3 cultureSphere: 9 はコード 0..7")),
             qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QStringLiteral("regions 4 cultureSphere: \"x\" は整数では")),
             qPrintable(refused.err));
}

void TestVz4Cli::changeSetWithoutEnd()
{
    // /dev/zero never ends and its size cannot be asked for beforehand. The command has to stop by
    // itself once it has read too much, or it would go on until memory or the time limit of
    // runCli() runs out.
    if (!QFileInfo::exists(QStringLiteral("/dev/zero"))) {
        QSKIP("no /dev/zero");
    }
    const QString path = sample(Edition::Plain);
    const QByteArray before = ReadWholeFile(path);
    const Run run = runCli({"apply", path, "/dev/zero"});
    QCOMPARE(run.exitCode, 1);
    // The limit in the message is 64 * 1024 * 1024 = 67108864 bytes.
    QVERIFY2(run.err.contains(QStringLiteral("/dev/zero は大きすぎます（読めるのは 67108864 バイト"
                                             "まで）")),
             qPrintable(run.err));
    QVERIFY(ReadWholeFile(path) == before);
}

void TestVz4Cli::backupFallsBackToTheWindowsFolder()
{
    // A user that may write the file but not its folder: the backup goes
    // into the window's fallback folder, vz4editor/backup in the user's data folder.
#ifndef Q_OS_UNIX
    QSKIP("needs an unprivileged user made with setpriv and a folder given away with chown");
#else
    // Only root may give the data folder away with chown and start a process as another user, so
    // elsewhere the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || geteuid() != 0) {
        QSKIP("needs root and setpriv");
    }
    QTemporaryDir dir;
    // QTemporaryDir makes a folder that only its owner may enter. User 65534 needs to pass through
    // it to reach the file, so others get the right to read and enter.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("saves"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(data));
    const QString path = WriteSampleFile(Edition::Plain, folder);
    // Others may write the file itself, so the new year can be stored in place.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther));
    // Others may list and enter this folder but not create anything in it. This is what makes a
    // backup beside the file impossible. The rights are set last, after the sample has been
    // written.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    // The fallback folder is created by the command itself, so user 65534 has to own the place
    // where it goes.
    QVERIFY(::chown(QFile::encodeName(data).constData(), 65534, 65534) == 0);
    const QByteArray before = ReadWholeFile(path);
    RunOptions options;
    options.unprivileged = true;
    // Qt takes the user's data folder from XDG_DATA_HOME. Without these two the child would
    // inherit root's settings, where it may not write.
    options.environment = {QStringLiteral("XDG_DATA_HOME=") + data, QStringLiteral("HOME=") + data};
    const Run run = runCli({"apply", path, "-"},
                           R"({"tables": {"playDate": [{"no": 0, "year": 1300}]}})", options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QDir fallback(data + QStringLiteral("/vz4editor/backup"));
    const QStringList backups = fallback.entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    QVERIFY(ReadWholeFile(fallback.filePath(backups.first())) == before);
    // The user has to be told where the backup went, since it is not beside the file.
    QVERIFY2(run.err.contains(fallback.filePath(backups.first())), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/backup")));
#endif
}

void TestVz4Cli::fieldsListsTheCatalogue()
{
    // A comma separates tables within one option, a third way to name several besides repeating
    // --table.
    const Run text = runCli({"fields", "--table=generals,queens"});
    QCOMPARE(text.exitCode, 0);
    const QStringList lines = QString::fromUtf8(text.out).split(u'\n', Qt::SkipEmptyParts);
    // The columns are separated by tabs: table, key, caption, kind, what the value may be, and
    // whether it can be edited. The third from last depends on the kind, a range for numbers, the
    // room for names and the list of codes with their meanings for codes.
    QVERIFY(lines.contains(QStringLiteral("generals\tloyalty\t忠誠\tnumber\t0..100\teditable")));
    QVERIFY(lines.contains(QStringLiteral("generals\tname\t名前\tname\troom 8\teditable")));
    QVERIFY(lines.contains(QStringLiteral("queens\tchild\t懐妊情報\tcode\t0..2 0=なし 1=男の子 "
                                          "2=女の子\teditable")));
    // The tab ties the search to a table's key in a column, so the word elsewhere in the text
    // would not count.
    QVERIFY(!text.out.contains("cities\t"));

    const Run json = runCli({"fields", "--format", "json"});
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error{};
    const QJsonObject tables =
        QJsonDocument::fromJson(json.out, &error).object().value("tables").toObject();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Every table with every field of its export, in the export's order.
    for (const CatalogueTable &t : CatalogueTables()) {
        const QJsonArray fields = tables.value(t.key).toArray();
        // The JSON list covers both editions at once. It is compared with the PK fields, so a
        // field that only PK has must be listed too, marked with its editions as checked further
        // down.
        QCOMPARE(fields.size(), t.fields(Edition::Pk).size());
        for (qsizetype k = 0; k < fields.size(); ++k) {
            const QJsonObject f = fields.at(k).toObject();
            const CatalogueField &c = t.fields(Edition::Pk).at(k);
            QCOMPARE(f.value("key").toString(), c.key);
            // Fixed is the one kind that cannot be changed; each other kind must be marked as
            // editable.
            QCOMPARE(f.value("editable").toBool(), c.kind != FieldKind::Fixed);
            // Only the record number "no" may go without a caption. The failure message names
            // table and key, since the loop alone would not show where it stopped.
            QVERIFY2(!f.value("caption").toString().isEmpty() || c.key == QLatin1String("no"),
                     qPrintable(t.key + u' ' + c.key));
        }
    }
    const QJsonArray cities = tables.value("cities").toArray();
    // Each element of an array is a field of its own with the index in its key. Element 23 exists
    // only in the PK edition, so its list of editions holds just that one.
    const QJsonObject recruitable23 = cities.at(fieldIndex(cities, "recruitable[23]")).toObject();
    QCOMPARE(recruitable23.value("key").toString(), QStringLiteral("recruitable[23]"));
    QCOMPARE(recruitable23.value("editions").toArray(), QJsonArray{"pk"});
    const QJsonObject troopName = tables.value("troopTypes").toArray().at(1).toObject();
    // The room for a name can differ between editions, so it is given for each: 5 characters in
    // plain and 6 in PK for this field.
    QCOMPARE(troopName.value("room").toObject().value("plain").toInt(), 5);
    QCOMPARE(troopName.value("room").toObject().value("pk").toInt(), 6);
    const QJsonArray lifespans = tables.value("generals")
                                     .toArray()
                                     .at(fieldIndex(tables.value("generals").toArray(), "lifespan"))
                                     .toObject()
                                     .value("codes")
                                     .toArray();
    // Sixteen codes of which the last is 15, as expected when they count up from 0.
    QCOMPARE(lifespans.size(), 16);
    QCOMPARE(lifespans.at(15).toObject().value("code").toInt(), 15);
}

// Sets up an application object without a window system, so the tests also run where there is no
// display. The include after it brings in the moc code for the Q_OBJECT class defined in this
// source file.
QTEST_GUILESS_MAIN(TestVz4Cli)
#include "tst_vz4cli.moc"
