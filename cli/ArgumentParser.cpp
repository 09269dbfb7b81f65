/*
 * Sorts the words of a command line into plain arguments and option values, checked against the
 * options the caller says are known. One pass goes from left to right, looks each option up with
 * findSpec and stores its values under the long name, so "-o" and "--output" end in the same
 * place. The first problem stops the pass and is handed back in the result, with nothing printed.
 */
#include "ArgumentParser.h"

#include <optional>

namespace vz4 {

namespace {

// The tests for an empty name and a null letter keep an option without a short form from matching
// a search by name alone. The result points into known, so it lives no longer than that list.
const OptionSpec *findSpec(const QList<OptionSpec> &known, const QString &name, QChar letter)
{
    for (const OptionSpec &s : known) {
        if ((!name.isEmpty() && s.name == name) || (!letter.isNull() && s.letter == letter)) {
            return &s;
        }
    }
    return nullptr;
}

} // namespace

ParsedArguments ParseArguments(const QStringList &args, const QList<OptionSpec> &known)
{
    ParsedArguments out;
    auto fail = [&out](ParsedArguments::Problem problem, const QString &option) {
        out.problem = problem;
        out.option = option;
        return out;
    };
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (optionsEnded || a == QLatin1String("-") || !a.startsWith(u'-')) {
            out.arguments.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const OptionSpec *found = nullptr;
        QString given;
        std::optional<QString> inlineValue;
        if (a.startsWith(QLatin1String("--"))) {
            const qsizetype eq = a.indexOf(u'=');
            // Only the first "=" splits: "--output=a=b" gives the value "a=b", and "--output="
            // gives an empty value, not a missing one.
            given = eq < 0 ? a : a.left(eq);
            if (eq >= 0) {
                inlineValue = a.mid(eq + 1);
            }
            found = findSpec(known, given.mid(2), {});
        } else {
            given = a.left(2);
            found = findSpec(known, {}, a[1]);
            if (a.size() > 2 && found && found->takesValue) {
                inlineValue = a.mid(2); // "-oFILE"
            } else if (a.size() > 2) {
                // "-qh": flags put together.
                for (qsizetype k = 1; k < a.size(); ++k) {
                    const OptionSpec *flag = findSpec(known, {}, a[k]);
                    if (!flag || flag->takesValue) {
                        return fail(flag ? ParsedArguments::Problem::NeedsValue
                                         : ParsedArguments::Problem::UnknownOption,
                                    QStringLiteral("-") + a[k]);
                    }
                    out.values[flag->name] = QStringList{QString()};
                }
                continue;
            }
        }
        if (!found) {
            return fail(ParsedArguments::Problem::UnknownOption, given);
        }
        QString value;
        if (found->takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next word is taken whatever it looks like, so "-o -" gives "-", and the
                // index moves past it.
                value = args[++i];
            } else {
                return fail(ParsedArguments::Problem::NeedsValue, given);
            }
        } else if (inlineValue) {
            return fail(ParsedArguments::Problem::TakesNoValue, given);
        }
        if (out.values.contains(found->name) && !found->repeatable) {
            if (!found->takesValue) {
                continue; // a flag twice is the flag
            }
            return fail(ParsedArguments::Problem::GivenTwice, given);
        }
        out.values[found->name].append(value);
    }
    return out;
}

} // namespace vz4
