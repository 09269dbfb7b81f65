#pragma once

#include "ArgumentParser.h"
#include "OutputTarget.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vz4 {

struct CatalogueTable;
struct LoadOutcome;

// vz4cli: export the tables of a user file, apply a change set to it,
// compare two user files, or list the fields. Data goes to standard output
// (or -o FILE); progress, problems and reasons to standard error, each line
// beginning "vz4cli: ".
class CommandLine
{
public:
    enum Exit { Done = 0, Refused = 1, Usage = 2 };
    // diff(1)'s statuses.
    enum DiffExit { Same = 0, Different = 1, Trouble = 2 };

    // args without the program name.
    int run(const QStringList &args);

private:
    int dispatch(const QStringList &args);
    int exportTables(const ParsedArguments &args);
    int applyChanges(const ParsedArguments &args);
    int diffFiles(const ParsedArguments &args);
    int listFields(const ParsedArguments &args);

    int usage(const QString &problem, const QString &command = {});
    // The problem of the arguments as a usage message, or none.
    std::optional<int> argumentProblem(const ParsedArguments &args, const QString &command);
    // The tables of --table, or none (after a usage message) when one is unknown.
    std::optional<QList<const CatalogueTable *>> tablesOf(const ParsedArguments &args,
                                                          const QString &command);
    // Reads the user file at path, saying so; on failure says why and gives false.
    bool load(const QString &path, LoadOutcome &outcome);
    // Reads a change set or an export ("-": standard input) within the size
    // bound; on failure says why and gives none.
    std::optional<QByteArray> readText(const QString &path);
    // Hands the data to the output; false after saying why it failed.
    bool deliver(OutputTarget &output, const QByteArray &data);

    // False (after saying why) when standard output takes no more.
    bool out(const QString &text);
    void err(const QString &text);
    void outputFailed(const QString &name, const QString &reason);
    void progress(const QString &text);

    bool m_quiet = false;
    bool m_outputFailed = false;
};

} // namespace vz4
