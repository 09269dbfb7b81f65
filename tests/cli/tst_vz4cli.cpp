#include "TableExport.h"
#include "UserFileIo.h"
#include "helper_samples.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(Edition)

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the built vz4cli with args, feeding input to its standard input.
Run runCli(const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(VZ4CLI_PATH), args);
    Run run;
    if (!process.waitForStarted(30000)) {
        run.err = QStringLiteral("did not start");
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestVz4Cli : public QObject
{
    Q_OBJECT

private:
    QString sample(Edition edition, const QString &baseName = QStringLiteral("User1"));
    QString writeText(const QString &name, const QByteArray &text);

    QTemporaryDir m_dir;
    int m_folders = 0;

private slots:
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
    return WriteWholeFile(path, text) ? path : QString();
}

void TestVz4Cli::help()
{
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"apply", "--help"}}) {
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("Usage:\n  vz4cli export USERFILE"));
        QVERIFY(run.out.contains("Exit status: 0 done, 1 refused"));
    }
}

void TestVz4Cli::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("no command") << QStringList{} << "a command is needed";
    QTest::newRow("unknown command") << QStringList{"import", "x.vz"} << "unknown command 'import'";
    QTest::newRow("export without a file") << QStringList{"export"} << "export takes one user file";
    QTest::newRow("export of two files")
        << QStringList{"export", "a.vz", "b.vz"} << "export takes one user file";
    QTest::newRow("csv without a table")
        << QStringList{"export", "a.vz", "--format", "csv"} << "CSV holds one table";
    QTest::newRow("unknown format")
        << QStringList{"export", "a.vz", "--format", "xml"} << "unknown format 'xml'";
    QTest::newRow("unknown table")
        << QStringList{"export", "a.vz", "--table", "heroes"} << "unknown table 'heroes'";
    QTest::newRow("option without value")
        << QStringList{"export", "a.vz", "--table"} << "--table needs a value";
    QTest::newRow("unknown option")
        << QStringList{"apply", "a.vz", "c.json", "--force"} << "unknown option '--force'";
    QTest::newRow("apply without changes")
        << QStringList{"apply", "a.vz"} << "apply takes a user file and a change set";
    QTest::newRow("diff of one file") << QStringList{"diff", "a.vz"} << "diff takes two user files";
}

void TestVz4Cli::wrongUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("vz4cli --help")));
    QVERIFY(run.out.isEmpty());
}

void TestVz4Cli::exportWritesTheEngineExport_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain json") << Edition::Plain << QStringList{};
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
    QVERIFY2(run.err.contains(QStringLiteral("reading ")), qPrintable(run.err));

    const LoadOutcome load = ReadUserFile(path);
    QVERIFY(load.error.ok());
    const qsizetype t = options.indexOf(QStringLiteral("--table"));
    const CatalogueTable *table = t >= 0 ? FindCatalogueTable(options.at(t + 1)) : nullptr;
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
    const QString changes = writeText(QStringLiteral("export.json"), exported.out);
    const Run applied = runCli({"apply", path, changes});
    QCOMPARE(applied.exitCode, 0);
    QVERIFY(applied.out.isEmpty());
    QVERIFY2(applied.err.contains(QStringLiteral("changes nothing")), qPrintable(applied.err));
    QVERIFY(ReadWholeFile(path) == before);
    // Nothing was stored: no file beside it either, and no backup.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files).size(), 1);
    QVERIFY(!QFileInfo::exists(QFileInfo(path).path() + QStringLiteral("/backup")));
}

void TestVz4Cli::refusedChangesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("reasons");

    QTest::newRow("malformed json")
        << QByteArray("{\"tables\": ") << QStringList{"malformed JSON at line 1"};
    QTest::newRow("unknown table and field, out of range, name too long")
        << QByteArray(R"({"tables": {"heroes": [],
            "generals": [{"no": 1, "loyalty": 100, "strength": 3},
                         {"no": 2, "merit": 256, "name": "一二三四五六七八九"}]}})")
        << QStringList{"heroes: unknown table", "generals 1 strength: unknown field",
                       "generals 2 merit: 256 is outside 0..255",
                       "generals 2 name: \"一二三四五六七八九\" is longer than 8 characters"};
    QTest::newRow("name taken")
        << QByteArray(R"({"tables": {"regions": [{"no": 2, "name": "華北"}]}})")
        << QStringList{"regions 2 name: \"華北\" is already the name of record 1"};
}

void TestVz4Cli::refusedChangesWriteNothing()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, reasons);
    const QString path = sample(Edition::Plain);
    const QByteArray before = ReadWholeFile(path);
    const Run run = runCli({"apply", path, writeText(QStringLiteral("bad.json"), json)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QStringLiteral("the change set is refused, nothing was written")));
    for (const QString &reason : reasons) {
        QVERIFY2(run.err.contains(QStringLiteral("  ") + reason), qPrintable(run.err));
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
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("cities 1 scale: ") && lines[0].endsWith(" -> 4"));
    QVERIFY(lines[1].startsWith("cities 1 defence: ") && lines[1].endsWith(" -> 420"));
    QVERIFY2(run.err.contains(QStringLiteral("dry run")), qPrintable(run.err));
    QVERIFY(ReadWholeFile(path) == before);
}

void TestVz4Cli::applyWritesAndDiffShowsIt()
{
    const QString original = sample(Edition::Plain, QStringLiteral("User1"));
    const QString path = sample(Edition::Plain, QStringLiteral("User2"));
    const QByteArray before = ReadWholeFile(path);
    const QByteArray json = R"({"tables": {"generals": [{"no": 4, "loyalty": 77}],
                                "playDate": [{"no": 0, "year": 1300}]}})";
    const Run applied = runCli({"apply", path, writeText(QStringLiteral("c.json"), json)});
    QCOMPARE(applied.exitCode, 0);
    QVERIFY2(applied.err.contains(QStringLiteral("writing generals, playDate")),
             qPrintable(applied.err));
    const QByteArray after = ReadWholeFile(path);
    QCOMPARE(after.size(), before.size());
    QVERIFY(after != before);
    // Every run of vz4cli is a run of its own: its store backs the file up first.
    const QStringList backups =
        QDir(QFileInfo(path).path() + QStringLiteral("/backup")).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    const QString backup = QFileInfo(path).path() + QStringLiteral("/backup/") + backups.first();
    QVERIFY(ReadWholeFile(backup) == before);
    QVERIFY2(applied.err.contains(QStringLiteral("the file as it was before is kept in ")),
             qPrintable(applied.err));
    QVERIFY2(applied.err.contains(backups.first()), qPrintable(applied.err));

    const Run diff = runCli({"diff", original, path});
    QCOMPARE(diff.exitCode, 0);
    QCOMPARE(diff.out, applied.out);
    QVERIFY(diff.out.contains("generals 4 loyalty: "));
    QVERIFY(diff.out.contains(" -> 77\n"));
    QVERIFY(diff.out.contains("playDate 0 year: 1203 -> 1300\n"));
    QCOMPARE(runCli({"diff", original, original}).out, QByteArray());
}

void TestVz4Cli::filesThatCannotBeUsed()
{
    const QString plain = sample(Edition::Plain);
    const QString pk = sample(Edition::Pk);
    const QString missing = m_dir.filePath(QStringLiteral("none/User9.vz"));

    const Run editions = runCli({"diff", plain, pk});
    QCOMPARE(editions.exitCode, 1);
    QVERIFY2(editions.err.contains(QStringLiteral("only files of one edition are compared")),
             qPrintable(editions.err));

    for (const QStringList &args :
         {QStringList{"export", missing}, QStringList{"diff", plain, missing},
          QStringList{"apply", plain, missing}, QStringList{"apply", missing, plain}}) {
        const Run run = runCli(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(missing), qPrintable(run.err));
    }

    // A change set for the other edition is refused as a whole.
    const Run other = runCli({"apply", plain, "-"}, R"({"edition": "pk", "tables": {}})");
    QCOMPARE(other.exitCode, 1);
    QVERIFY(other.err.contains(QStringLiteral("the change set is for the edition \"pk\"")));
}

void TestVz4Cli::diffSaysWhichTablesItCannotCompare()
{
    const QString whole = sample(Edition::Plain);
    Sample::SampleFile cut = Sample::makeSample(Sample::Edition::Plain);
    Sample::removeStandbyPattern(cut);
    const QString noStandby = m_dir.filePath(QStringLiteral("NoStandby.vz"));
    QVERIFY(cut.writeTo(noStandby));
    const Run run = runCli({"diff", whole, noStandby});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(QStringLiteral("the standby table was not found in %1; it is not "
                                             "compared")
                                  .arg(noStandby)),
             qPrintable(run.err));
    QVERIFY(!run.out.contains("standby "));
}

QTEST_GUILESS_MAIN(TestVz4Cli)
#include "tst_vz4cli.moc"
