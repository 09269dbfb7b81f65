#include "CommandLine.h"

#include "ChangeProblemText.h"
#include "ChangeSet.h"
#include "FileErrorText.h"
#include "TableExport.h"
#include "UserFileDiff.h"
#include "UserFileIo.h"

#include <cstdio>

namespace {

const char kHelp[] = R"(Usage:
  vz4cli export USERFILE [--table NAME] [--format json|csv]
  vz4cli apply USERFILE CHANGES.json [--dry-run]
  vz4cli diff A B
  vz4cli --help

export  writes the tables of the user file to standard output: the edition,
        the table bases, then every table (or only --table NAME) as the
        records its page lists, with every field the page shows. JSON by
        default; --format csv writes one table (it needs --table) as UTF-8
        CSV with a header row of field names.
apply   takes a change set in the JSON form of an export, holding only the
        records and fields that change (each record with its "no"). Every
        value is checked as the window's pages check it; when any change is
        refused, every reason is listed and nothing is written. Otherwise the
        tables that change are stored into the file the way the window stores
        them. --dry-run lists the changes field by field and writes nothing.
        CHANGES.json may be - for standard input.
diff    lists the fields that differ between two user files of one edition,
        by table, record and field.

A user file whose name ends in ".vzp" (in any case) is of the PK edition,
else plain; a file whose content is of the other edition is refused.
Tables: %1.

Exit status: 0 done, 1 refused (the reasons are on standard error),
2 wrong usage.
)";

// One line for each changed field.
QString changesText(const QList<FieldChange> &changes)
{
    QString list;
    for (const FieldChange &c : changes) {
        list += c.text() + u'\n';
    }
    return list;
}

QString targetsText(const ChangePlan &plan)
{
    QStringList tables;
    for (const CatalogueTable &t : CatalogueTables()) {
        if (t.target && plan.targets.has(*t.target)) {
            tables.append(t.key);
        }
    }
    return tables.join(QStringLiteral(", "));
}

} // namespace

CommandLine::CommandLine()
{
    m_out.open(stdout, QIODevice::WriteOnly);
    m_err.open(stderr, QIODevice::WriteOnly);
}

void CommandLine::out(const QString &text)
{
    m_out.write(text.toUtf8());
    m_out.flush();
}

void CommandLine::err(const QString &text)
{
    m_err.write(text.toUtf8());
    m_err.flush();
}

void CommandLine::progress(const QString &text)
{
    err(QStringLiteral("vz4cli: ") + text + u'\n');
}

bool CommandLine::load(const QString &path, LoadOutcome &outcome)
{
    progress(QStringLiteral("reading %1").arg(path));
    outcome = ReadUserFile(path);
    if (!outcome.error.ok()) {
        progress(QStringLiteral("%1: %2").arg(path, FileErrorMessage(outcome.error)));
        return false;
    }
    return true;
}

int CommandLine::usage(const QString &problem)
{
    err(QStringLiteral("vz4cli: ") + problem +
        QStringLiteral("\nTry 'vz4cli --help' for the usage.\n"));
    return Usage;
}

int CommandLine::run(const QStringList &args)
{
    if (args.isEmpty()) {
        return usage(QStringLiteral("a command is needed: export, apply or diff"));
    }
    const QString &command = args.first();
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("help") || args.contains(QLatin1String("--help")) ||
        args.contains(QLatin1String("-h"))) {
        out(QString::fromUtf8(kHelp).arg(CatalogueTableKeys()));
        return Done;
    }
    if (command == QLatin1String("export")) {
        return exportTables(rest);
    }
    if (command == QLatin1String("apply")) {
        return applyChanges(rest);
    }
    if (command == QLatin1String("diff")) {
        return diffFiles(rest);
    }
    return usage(QStringLiteral("unknown command '%1'").arg(command));
}

int CommandLine::exportTables(const QStringList &args)
{
    QStringList files;
    QString tableKey;
    QString format = QStringLiteral("json");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--table") || a == QLatin1String("--format")) {
            if (i + 1 >= args.size()) {
                return usage(QStringLiteral("%1 needs a value").arg(a));
            }
            (a == QLatin1String("--table") ? tableKey : format) = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option '%1'").arg(a));
        } else {
            files.append(a);
        }
    }
    if (files.size() != 1) {
        return usage(QStringLiteral("export takes one user file"));
    }
    if (format != QLatin1String("json") && format != QLatin1String("csv")) {
        return usage(QStringLiteral("unknown format '%1' (json or csv)").arg(format));
    }
    const CatalogueTable *table = nullptr;
    if (!tableKey.isEmpty()) {
        table = FindCatalogueTable(tableKey);
        if (!table) {
            return usage(QStringLiteral("unknown table '%1' (the tables are %2)")
                             .arg(tableKey, CatalogueTableKeys()));
        }
    }
    if (format == QLatin1String("csv") && !table) {
        return usage(QStringLiteral("CSV holds one table: name it with --table"));
    }

    LoadOutcome loaded;
    if (!load(files.first(), loaded)) {
        return Refused;
    }
    if (table && !TableInFile(*table, loaded.file.profile)) {
        err(QStringLiteral("vz4cli: the %1 table was not found in %2\n")
                .arg(table->key, files.first()));
        return Refused;
    }
    const QByteArray text = format == QLatin1String("csv") ? ExportTableCsv(loaded.file, *table)
                                                           : ExportTablesJson(loaded.file, table);
    m_out.write(text);
    m_out.flush();
    return Done;
}

int CommandLine::applyChanges(const QStringList &args)
{
    QStringList files;
    bool dryRun = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option '%1'").arg(a));
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2) {
        return usage(QStringLiteral("apply takes a user file and a change set"));
    }
    const QString &userFile = files[0];
    const QString &changesPath = files[1];

    QFile changes;
    bool opened = false;
    if (changesPath == QLatin1String("-")) {
        opened = changes.open(stdin, QIODevice::ReadOnly);
    } else {
        changes.setFileName(changesPath);
        opened = changes.open(QIODevice::ReadOnly);
    }
    if (!opened) {
        err(QStringLiteral("vz4cli: cannot read the change set %1: %2\n")
                .arg(changesPath, changes.errorString()));
        return Refused;
    }
    const QByteArray json = changes.readAll();

    LoadOutcome loaded;
    if (!load(userFile, loaded)) {
        return Refused;
    }
    progress(QStringLiteral("checking the change set"));
    const ChangePlan plan = PlanChanges(loaded.file, json);
    if (!plan.ok()) {
        QString text = QStringLiteral("vz4cli: the change set is refused, nothing was written:\n");
        for (const ChangeProblem &p : plan.problems) {
            text += QStringLiteral("  ") + ChangeProblemText(p) + u'\n';
        }
        err(text);
        return Refused;
    }
    if (plan.changes.isEmpty()) {
        progress(QStringLiteral("the change set changes nothing; nothing was written"));
        return Done;
    }
    out(changesText(plan.changes));
    if (dryRun) {
        progress(QStringLiteral("dry run: %1 field(s) in %2 would change; nothing was written")
                     .arg(plan.changes.size())
                     .arg(targetsText(plan)));
        return Done;
    }
    progress(QStringLiteral("writing %1").arg(targetsText(plan)));
    const StoreOutcome stored = StorePlannedChanges(loaded.file, plan);
    if (!stored.error.ok()) {
        err(QStringLiteral("vz4cli: %1: %2\n").arg(userFile, FileErrorMessage(stored.error)));
        return Refused;
    }
    progress(QStringLiteral("%1 field(s) changed in %2")
                 .arg(plan.changes.size())
                 .arg(targetsText(plan)));
    if (!stored.backupPath.isEmpty()) {
        progress(QStringLiteral("the file as it was before is kept in %1").arg(stored.backupPath));
    }
    return Done;
}

int CommandLine::diffFiles(const QStringList &args)
{
    for (const QString &a : args) {
        if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option '%1'").arg(a));
        }
    }
    if (args.size() != 2) {
        return usage(QStringLiteral("diff takes two user files"));
    }
    LoadOutcome a;
    LoadOutcome b;
    if (!load(args[0], a) || !load(args[1], b)) {
        return Refused;
    }
    if (a.file.profile.edition != b.file.profile.edition) {
        err(QStringLiteral("vz4cli: %1 is of the %2 edition and %3 of the %4 edition; only files "
                           "of one edition are compared\n")
                .arg(args[0], EditionKey(a.file.profile.edition), args[1],
                     EditionKey(b.file.profile.edition)));
        return Refused;
    }
    for (const CatalogueTable &t : CatalogueTables()) {
        for (const LoadOutcome *file : {&a, &b}) {
            if (!TableInFile(t, file->file.profile)) {
                progress(QStringLiteral("the %1 table was not found in %2; it is not compared")
                             .arg(t.key, file->file.path));
            }
        }
    }
    const QList<FieldChange> differences = CompareUserFiles(a.file, b.file);
    out(changesText(differences));
    progress(QStringLiteral("%1 field(s) differ").arg(differences.size()));
    return Done;
}
