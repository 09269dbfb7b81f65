#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vz4 {

// One option a command takes: "--name" (and "-x" where it has a short
// form), with a value ("--table cities", "--table=cities", "-o FILE") or
// without one ("--dry-run").
struct OptionSpec
{
    QString name; // without the dashes
    QChar letter; // the short form, or none
    bool takesValue = false;
    bool repeatable = false; // may be given more than once, each value kept
};

// The arguments of one command, read the way getopt_long reads them:
// options anywhere, "--" ends them, "-" alone is an argument (standard
// input or output).
struct ParsedArguments
{
    enum class Problem { None, UnknownOption, NeedsValue, TakesNoValue, GivenTwice };

    QStringList arguments;
    QHash<QString, QStringList> values; // by option name; a flag holds one empty value
    Problem problem = Problem::None;
    QString option; // the option the problem is about, as given

    bool has(const QString &name) const { return values.contains(name); }
    QString value(const QString &name) const { return values.value(name).value(0); }
};

ParsedArguments ParseArguments(const QStringList &args, const QList<OptionSpec> &known);

} // namespace vz4
