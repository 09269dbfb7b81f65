#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

struct LoadOutcome;

// vz4cli: export the tables of a user file, apply a change set to it, or
// compare two user files. Data goes to standard output; progress, problems
// and reasons to standard error.
class CommandLine
{
public:
    enum Exit { Done = 0, Refused = 1, Usage = 2 };

    CommandLine();
    // args without the program name.
    int run(const QStringList &args);

private:
    int exportTables(const QStringList &args);
    int applyChanges(const QStringList &args);
    int diffFiles(const QStringList &args);
    int usage(const QString &problem);
    // Reads the user file at path, saying so; on failure says why and gives false.
    bool load(const QString &path, LoadOutcome &outcome);

    void out(const QString &text);
    void err(const QString &text);
    void progress(const QString &text);

    QFile m_out;
    QFile m_err;
};
