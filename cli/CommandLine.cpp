/*
 * Runs one command of the tool, from its words to an exit status. run passes the words to
 * dispatch, which parses them with that command's own options and calls the method for it; each
 * method checks its arguments first, then loads files, and only then writes. Results go to
 * standard output or the --output target, while messages go to standard error through err, or
 * through progress when --quiet may silence them. A failed output is remembered in m_outputFailed,
 * so that run can still turn a finished command into a refused one after the last close.
 */
#include "CommandLine.h"

#include "shell/text/ChangeProblemText.h"
#include "shell/text/CliText.h"
#include "shell/text/FileErrorText.h"
#include "userfile/UserFileIo.h"
#include "userfile/exchange/ChangeSet.h"
#include "userfile/exchange/FieldList.h"
#include "userfile/exchange/TableExport.h"
#include "userfile/exchange/UserFileDiff.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

namespace vz4 {

namespace {

const QString kTool = QStringLiteral("vz4cli " VZ_VERSION);

const OptionSpec kHelpOption{QStringLiteral("help"), u'h', false, false};
const OptionSpec kQuietOption{QStringLiteral("quiet"), u'q', false, false};
const OptionSpec kOutputOption{QStringLiteral("output"), u'o', true, false};
const OptionSpec kFormatOption{QStringLiteral("format"), {}, true, false};
// Two forms of the same option: export and fields take --table repeatedly, while apply takes it
// once, so a second one there is reported as given twice by the parser.
const OptionSpec kTablesOption{QStringLiteral("table"), {}, true, true};
const OptionSpec kTableOption{QStringLiteral("table"), {}, true, false};

// An option missing from a command's list is an unknown option for that command: "diff --table x"
// fails in the parser, before diffFiles runs.
QList<OptionSpec> optionsOf(const QString &command)
{
    QList<OptionSpec> known{kHelpOption, kQuietOption};
    if (command == QLatin1String("export")) {
        known << kOutputOption << kFormatOption << kTablesOption
              << OptionSpec{QStringLiteral("excel"), {}, false, false};
    } else if (command == QLatin1String("apply")) {
        known << kFormatOption << kTableOption
              << OptionSpec{QStringLiteral("dry-run"), {}, false, false};
    } else if (command == QLatin1String("diff")) {
        known << kOutputOption << kFormatOption;
    } else if (command == QLatin1String("fields")) {
        known << kOutputOption << kFormatOption << kTablesOption;
    }
    return known;
}

// Keep this in step with optionsOf and dispatch. A name accepted here but not tested for in
// dispatch would end up in listFields, which is the last case there.
bool isCommand(const QString &command)
{
    return command == QLatin1String("export") || command == QLatin1String("apply") ||
           command == QLatin1String("diff") || command == QLatin1String("fields");
}

// One line for each changed field.
QByteArray changesText(const QList<FieldChange> &changes)
{
    QString list;
    for (const FieldChange &c : changes) {
        list += c.text() + u'\n';
    }
    return list.toUtf8();
}

// Goes through the catalogue and not the plan, so the keys come out in catalogue order whatever
// the order of the changes. Tables without a target are passed over.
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

QString problemsText(const QList<ChangeProblem> &problems)
{
    QString text;
    for (const ChangeProblem &p : problems) {
        text += QStringLiteral("  ") + ChangeProblemText(p) + u'\n';
    }
    return text;
}

// A text names a JSON export or change set when its name says so, or when
// it comes from standard input.
bool namesExport(const QString &path)
{
    return path == QLatin1String("-") || path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

// Apply reads CSV when told, when the name ends ".csv", or when a text from
// elsewhere does not begin like JSON.
bool isCsv(const QString &format, const QString &path, const QByteArray &text)
{
    // A given format wins over the name, and the name wins over the content: "--format json" reads
    // "x.csv" as JSON.
    if (!format.isEmpty()) {
        return format == QLatin1String("csv");
    }
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        return true;
    }
    if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        return false;
    }
    QByteArrayView start(text);
    // A byte order mark and leading blanks are passed over before the first character is judged.
    // "id,name" is then CSV and "  [1]" is JSON; a text with nothing in it counts as JSON, so the
    // JSON planner gets to judge it.
    if (start.startsWith("\xEF\xBB\xBF")) {
        start = start.sliced(3);
    }
    start = start.trimmed();
    return !start.isEmpty() && start.front() != '{' && start.front() != '[';
}

// Takes its own copy of the list, so swapping before and after leaves the caller's plan as it was.
QList<FieldChange> reversed(QList<FieldChange> changes)
{
    for (FieldChange &c : changes) {
        std::swap(c.before, c.after);
    }
    return changes;
}

} // namespace

// Callers that print help may ignore the result, because a failure is kept by outputFailed and run
// changes the exit status for it. applyChanges must look at it, since it goes on to write a file.
bool CommandLine::out(const QString &text)
{
    int error = 0;
    if (!WriteStandardOutput(text.toUtf8(), error)) {
        outputFailed(QStringLiteral("-"), SystemErrorText(error));
        return false;
    }
    return true;
}

void CommandLine::outputFailed(const QString &name, const QString &reason)
{
    // One message for the first failure; a close after a failed write fails too.
    if (!m_outputFailed) {
        err(CliText::outputFailed(name, reason));
    }
    m_outputFailed = true;
}

// Empty lines are dropped, so a text ending in a line break, as problemsText makes, leaves no bare
// prefix behind. The message is put together first and written in one call.
void CommandLine::err(const QString &text)
{
    // Every line of a message begins with the program's name.
    QString lines;
    for (const QString &line : text.split(u'\n')) {
        if (!line.isEmpty()) {
            lines += QStringLiteral("vz4cli: ") + line + u'\n';
        }
    }
    const QByteArray bytes = lines.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// m_quiet is set by dispatch only after the options have been parsed without a problem. Anything
// the user must see even with --quiet has to go through err.
void CommandLine::progress(const QString &text)
{
    if (!m_quiet) {
        err(text);
    }
}

// On failure the message has already been printed, so callers only choose the exit status.
bool CommandLine::load(const QString &path, LoadOutcome &outcome)
{
    progress(CliText::reading(path));
    outcome = ReadUserFile(path);
    if (!outcome.error.ok()) {
        err(CliText::fileProblem(path, FileErrorMessage(outcome.error)));
        return false;
    }
    return true;
}

std::optional<QByteArray> CommandLine::readText(const QString &path)
{
    const bool standardInput = path == QLatin1String("-");
    std::FILE *stream =
        standardInput ? stdin : std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!stream) {
        err(CliText::cannotRead(path, SystemErrorText(errno)));
        return std::nullopt;
    }
    // Read in pieces up to one byte past the bound: a link to /dev/zero or
    // an endless pipe stops there.
    QByteArray text;
    char piece[65536];
    bool failed = false;
    int error = 0;
    // A text of exactly the limit still gets one more read, which finds the end and lets it pass;
    // a longer one grows past the limit and is refused below. The overshoot is at most one piece.
    while (text.size() <= kChangeSetLimit) {
        const size_t got = std::fread(piece, 1, sizeof piece, stream);
        text.append(piece, qsizetype(got));
        // A short read is either the end or an error, and ferror tells which. errno is saved at
        // once because fclose may change it.
        if (got < sizeof piece) {
            failed = std::ferror(stream) != 0;
            error = errno;
            break;
        }
    }
    // Standard input was not opened here and is left open.
    if (!standardInput) {
        std::fclose(stream);
    }
    if (failed) {
        // With no error number set, a failed read is reported as a general input error, so the
        // message does not speak of success.
        err(CliText::cannotRead(path, SystemErrorText(error ? error : EIO)));
        return std::nullopt;
    }
    if (text.size() > kChangeSetLimit) {
        err(CliText::inputTooLarge(path, kChangeSetLimit));
        return std::nullopt;
    }
    return text;
}

// The result of the write is not looked at here; finish gives the verdict for the whole output.
// For "-" the reason comes from the system error alone, for a file from the full fault.
bool CommandLine::deliver(OutputTarget &output, const QByteArray &data)
{
    output.write(data);
    if (!output.finish()) {
        const FileFault &fault = output.fault();
        outputFailed(output.name(), output.name() == QLatin1String("-")
                                        ? SystemErrorText(fault.systemError)
                                        : FileFaultText(fault));
        return false;
    }
    return true;
}

// Returns the status as well as printing, so a caller can end with "return usage(...)". diffFiles
// drops that value and returns its own Trouble.
int CommandLine::usage(const QString &problem, const QString &command)
{
    err(problem + u'\n' + CliText::tryHelp(command));
    return Usage;
}

// An empty result means the parse went well and the command may run; otherwise the message is out
// and the value is the exit status.
std::optional<int> CommandLine::argumentProblem(const ParsedArguments &args, const QString &command)
{
    switch (args.problem) {
    case ParsedArguments::Problem::None:
        return std::nullopt;
    case ParsedArguments::Problem::UnknownOption:
        return usage(CliText::unknownOption(args.option), command);
    case ParsedArguments::Problem::NeedsValue:
        return usage(CliText::optionNeedsValue(args.option), command);
    case ParsedArguments::Problem::TakesNoValue:
        return usage(CliText::optionTakesNoValue(args.option), command);
    case ParsedArguments::Problem::GivenTwice:
        return usage(CliText::optionGivenTwice(args.option), command);
    }
    return std::nullopt;
}

// No value and an empty list differ: no value means an unknown table has been reported and the
// command must stop, an empty list means that no table was named. Tables keep the order in which
// they were first named.
std::optional<QList<const CatalogueTable *>> CommandLine::tablesOf(const ParsedArguments &args,
                                                                   const QString &command)
{
    QList<const CatalogueTable *> tables;
    for (const QString &key : args.values.value(QStringLiteral("table"))) {
        // "--table cities,generals" as well as "--table cities --table generals".
        for (const QString &one : key.split(u',', Qt::SkipEmptyParts)) {
            const CatalogueTable *t = FindCatalogueTable(one.trimmed());
            if (!t) {
                usage(CliText::unknownTable(one, CatalogueTableKeys()), command);
                return std::nullopt;
            }
            // A table named twice is kept once: "cities,generals,cities" gives two entries. The
            // checks for a single table count these entries, so repeating a name does no harm.
            if (!tables.contains(t)) {
                tables.append(t);
            }
        }
    }
    return tables;
}

int CommandLine::run(const QStringList &args)
{
    const int status = dispatch(args);
    // Data still buffered, and a close that fails, make a failed output.
    int error = 0;
    if (!CloseStandardOutput(error)) {
        outputFailed(QStringLiteral("-"), SystemErrorText(error));
    }
    // Only Done is turned into Refused. Any other status is returned as it stands.
    if (m_outputFailed && status == Done) {
        return Refused;
    }
    return status;
}

// The first word must be the command or one of the general requests; options before the command
// are not looked for, so "-q export" is an unknown option.
int CommandLine::dispatch(const QStringList &args)
{
    if (args.isEmpty()) {
        return usage(CliText::commandNeeded());
    }
    const QString &command = args.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out(CliText::help());
        return Done;
    }
    if (command == QLatin1String("--version")) {
        out(CliText::version(QStringLiteral(VZ_VERSION)));
        return Done;
    }
    if (command == QLatin1String("help")) {
        const QString topic = args.value(1);
        if (topic.isEmpty()) {
            out(CliText::help());
            return Done;
        }
        if (!isCommand(topic)) {
            return usage(CliText::unknownCommand(topic));
        }
        out(CliText::commandHelp(topic));
        return Done;
    }
    if (!isCommand(command)) {
        return usage(command.startsWith(u'-') ? CliText::unknownOption(command)
                                              : CliText::unknownCommand(command));
    }
    // Problems in the arguments come before --help: "export --help --nosuch" reports the unknown
    // option. Help in turn comes before the count of arguments, so "export --help" works without a
    // file.
    const ParsedArguments parsed = ParseArguments(args.mid(1), optionsOf(command));
    if (const std::optional<int> wrong = argumentProblem(parsed, command)) {
        return *wrong;
    }
    if (parsed.has(QStringLiteral("help"))) {
        out(CliText::commandHelp(command));
        return Done;
    }
    m_quiet = parsed.has(QStringLiteral("quiet"));
    if (command == QLatin1String("export")) {
        return exportTables(parsed);
    }
    if (command == QLatin1String("apply")) {
        return applyChanges(parsed);
    }
    if (command == QLatin1String("diff")) {
        return diffFiles(parsed);
    }
    return listFields(parsed);
}

// Everything that can be judged from the arguments is judged before the user file is read, so a
// wrong call ends with Usage and a file that cannot serve ends with Refused.
int CommandLine::exportTables(const ParsedArguments &args)
{
    const QString command = QStringLiteral("export");
    if (args.arguments.size() != 1) {
        return usage(CliText::argumentCount(command, QStringLiteral("ユーザーファイルを一つ")),
                     command);
    }
    const QString format = args.has(QStringLiteral("format")) ? args.value(QStringLiteral("format"))
                                                              : QStringLiteral("json");
    if (format != QLatin1String("json") && format != QLatin1String("csv")) {
        return usage(CliText::unknownFormat(format, QStringLiteral("json, csv")), command);
    }
    const std::optional<QList<const CatalogueTable *>> tables = tablesOf(args, command);
    if (!tables) {
        return Usage;
    }
    const bool csv = format == QLatin1String("csv");
    // No table is refused for CSV just like two, which also makes the call of first() below valid.
    // JSON may go on with an empty list.
    if (csv && tables->size() != 1) {
        return usage(CliText::csvHoldsOneTable(), command);
    }
    if (!csv && args.has(QStringLiteral("excel"))) {
        return usage(CliText::excelNeedsCsv(), command);
    }
    const QString &path = args.arguments.first();
    if (path == QLatin1String("-")) {
        return usage(CliText::userFileFromStandardInput(command), command);
    }
    LoadOutcome loaded;
    if (!load(path, loaded)) {
        return Refused;
    }
    // Only tables named by the user are checked against the file's profile. Without --table the
    // loop has nothing to do.
    for (const CatalogueTable *t : *tables) {
        if (!TableInFile(*t, loaded.file.profile)) {
            err(CliText::tableNotFound(t->key, path));
            return Refused;
        }
    }
    const QByteArray text =
        csv ? ExportTableCsv(loaded.file, *tables->first(),
                             args.has(QStringLiteral("excel")) ? CsvStyle::Spreadsheet
                                                               : CsvStyle::Plain)
            : ExportTablesJson(loaded.file, *tables, kTool);
    // The target is made only after the text is complete, so a refusal above does not get as far
    // as the output.
    OutputTarget output(args.value(QStringLiteral("output")));
    return deliver(output, text) ? Done : Refused;
}

// Plans every change first and stores them afterwards in one call. The change set is read before
// the user file, so an unreadable one ends the command without loading the other.
int CommandLine::applyChanges(const ParsedArguments &args)
{
    const QString command = QStringLiteral("apply");
    if (args.arguments.size() != 2) {
        return usage(
            CliText::argumentCount(command, QStringLiteral("ユーザーファイルと変更セットを")),
            command);
    }
    // No default is filled in here: an empty format tells isCsv to decide by name and content.
    const QString format = args.value(QStringLiteral("format"));
    if (!format.isEmpty() && format != QLatin1String("json") && format != QLatin1String("csv")) {
        return usage(CliText::unknownFormat(format, QStringLiteral("json, csv")), command);
    }
    const std::optional<QList<const CatalogueTable *>> tables = tablesOf(args, command);
    if (!tables) {
        return Usage;
    }
    // The parser allows --table once, but a single "--table cities,generals" still names two,
    // which is caught here.
    if (tables->size() > 1) {
        return usage(CliText::csvHoldsOneTable(), command);
    }
    const QString &userFile = args.arguments[0];
    const QString &changesPath = args.arguments[1];
    if (userFile == QLatin1String("-")) {
        return usage(CliText::userFileFromStandardInput(command), command);
    }
    const std::optional<QByteArray> changes = readText(changesPath);
    if (!changes) {
        return Refused;
    }
    LoadOutcome loaded;
    if (!load(userFile, loaded)) {
        return Refused;
    }
    progress(CliText::checking());
    // The table goes only to the CSV planner, as a null pointer when none was named. The JSON
    // planner gets the text alone.
    const ChangePlan plan =
        isCsv(format, changesPath, *changes)
            ? PlanCsvChanges(loaded.file, *changes, tables->isEmpty() ? nullptr : tables->first())
            : PlanChanges(loaded.file, *changes);
    // One problem refuses the whole set, and all the problems found are listed together. Nothing
    // has been written at this point.
    if (!plan.ok()) {
        err(CliText::changeSetRefused() + u'\n' + problemsText(plan.problems));
        return Refused;
    }
    if (plan.changes.isEmpty()) {
        progress(CliText::changesNothing());
        return Done;
    }
    // What is to change is listed before anything is written; a list that
    // cannot be written stops the store.
    if (!out(QString::fromUtf8(changesText(plan.changes)))) {
        return Refused;
    }
    // This comes after the list, so a dry run prints the same changes as a real one and differs
    // only in stopping before the store.
    if (args.has(QStringLiteral("dry-run"))) {
        progress(CliText::dryRun(plan.changes.size(), targetsText(plan)));
        return Done;
    }
    progress(CliText::writing(targetsText(plan)));
    // The store gets the same loaded file that the plan was made from; a plan must not be used
    // with another one.
    const StoreOutcome stored = StorePlannedChanges(loaded.file, plan);
    if (!stored.error.ok()) {
        err(CliText::fileProblem(userFile, FileErrorMessage(stored.error)));
        return Refused;
    }
    // Goes through err and not progress, so the user learns even with --quiet that the file was
    // changed and where the backup is. Standard output keeps only the list of changes.
    err(CliText::written(plan.changes.size(), targetsText(plan)));
    if (!stored.backupPath.isEmpty()) {
        err(CliText::backupKept(stored.backupPath));
    }
    return Done;
}

// Same and Different are results here, so wrong usage, unreadable files and failed output all end
// with Trouble instead of Usage or Refused.
int CommandLine::diffFiles(const ParsedArguments &args)
{
    const QString command = QStringLiteral("diff");
    if (args.arguments.size() != 2) {
        usage(CliText::argumentCount(command, QStringLiteral("ファイルを二つ")), command);
        return Trouble;
    }
    const QString format = args.has(QStringLiteral("format")) ? args.value(QStringLiteral("format"))
                                                              : QStringLiteral("text");
    if (format != QLatin1String("text") && format != QLatin1String("json")) {
        usage(CliText::unknownFormat(format, QStringLiteral("text, json")), command);
        return Trouble;
    }
    const QString &pathA = args.arguments[0];
    const QString &pathB = args.arguments[1];
    const bool exportA = namesExport(pathA);
    const bool exportB = namesExport(pathB);
    // One side must be a user file. As "-" counts as an export, this also stops "diff - -", and
    // standard input is read at most once.
    if (exportA && exportB) {
        usage(CliText::twoExports(), command);
        return Trouble;
    }
    QList<FieldChange> differences;
    if (exportA || exportB) {
        // The export against the user file: from the first to the second.
        const QString &exportPath = exportA ? pathA : pathB;
        const QString &filePath = exportA ? pathB : pathA;
        const std::optional<QByteArray> text = readText(exportPath);
        LoadOutcome file;
        if (!text || !load(filePath, file)) {
            return Trouble;
        }
        const ChangePlan plan = CompareWithExport(file.file, *text);
        if (!plan.ok()) {
            err(CliText::exportUnreadable(exportPath) + u'\n' + problemsText(plan.problems));
            return Trouble;
        }
        // The plan runs from the user file to the export. With 50 in the file and 60 in the export
        // it says 50 to 60; when the export is named first, the swap makes it 60 to 50, from the
        // first argument to the second.
        differences = exportA ? reversed(plan.changes) : plan.changes;
    } else {
        LoadOutcome a;
        LoadOutcome b;
        if (!load(pathA, a) || !load(pathB, b)) {
            return Trouble;
        }
        // Files of different editions are not compared at all, while a table that one file lacks
        // is only mentioned below and the comparison goes on.
        if (a.file.profile.edition != b.file.profile.edition) {
            err(CliText::editionsDiffer(pathA, EditionKey(a.file.profile.edition), pathB,
                                        EditionKey(b.file.profile.edition)));
            return Trouble;
        }
        for (const CatalogueTable &t : CatalogueTables()) {
            for (const LoadOutcome *file : {&a, &b}) {
                if (!TableInFile(t, file->file.profile)) {
                    progress(CliText::tableNotCompared(t.key, file->file.path));
                }
            }
        }
        differences = CompareUserFiles(a.file, b.file);
    }
    OutputTarget output(args.value(QStringLiteral("output")));
    const QByteArray text = format == QLatin1String("json") ? FieldChangesJson(differences, kTool)
                                                            : changesText(differences);
    if (!deliver(output, text)) {
        return Trouble;
    }
    progress(CliText::differ(differences.size()));
    // The status follows the list of differences, not the format or the target, so a script can
    // rely on it without reading the output.
    return differences.isEmpty() ? Same : Different;
}

// Needs no user file: the list comes from the catalogue tables alone, so any plain argument is
// wrong usage. An empty table list is passed on as it is.
int CommandLine::listFields(const ParsedArguments &args)
{
    const QString command = QStringLiteral("fields");
    if (!args.arguments.isEmpty()) {
        return usage(CliText::argumentCount(command, QStringLiteral("オプションだけを")), command);
    }
    const QString format = args.has(QStringLiteral("format")) ? args.value(QStringLiteral("format"))
                                                              : QStringLiteral("text");
    if (format != QLatin1String("text") && format != QLatin1String("json")) {
        return usage(CliText::unknownFormat(format, QStringLiteral("text, json")), command);
    }
    const std::optional<QList<const CatalogueTable *>> tables = tablesOf(args, command);
    if (!tables) {
        return Usage;
    }
    const QByteArray text =
        format == QLatin1String("json") ? FieldListJson(*tables, kTool) : FieldListText(*tables);
    OutputTarget output(args.value(QStringLiteral("output")));
    return deliver(output, text) ? Done : Refused;
}

} // namespace vz4
