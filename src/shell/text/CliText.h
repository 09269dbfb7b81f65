#pragma once

#include <QString>

namespace vz4 {

// The texts of vz4cli: its help and its messages, in the window's language.
// Each message line is printed with "vz4cli: " before it.
namespace CliText {

// The whole help, or one command's ("export", "apply", "diff", "fields").
QString help();
QString commandHelp(const QString &command);
QString version(const QString &number);

// Wrong usage: the problem, then where the help is.
QString tryHelp(const QString &command);
QString commandNeeded();
QString unknownCommand(const QString &command);
QString unknownOption(const QString &option);
QString optionNeedsValue(const QString &option);
QString optionTakesNoValue(const QString &option);
QString optionGivenTwice(const QString &option);
QString argumentCount(const QString &command, const QString &expected);
QString unknownFormat(const QString &format, const QString &allowed);
QString unknownTable(const QString &table, const QString &tables);
QString csvHoldsOneTable();
QString excelNeedsCsv();
QString userFileFromStandardInput(const QString &command);
QString twoExports();

// Progress and results.
QString reading(const QString &path);
QString checking();
QString changesNothing();
QString dryRun(qsizetype fields, const QString &tables);
QString writing(const QString &tables);
QString written(qsizetype fields, const QString &tables);
QString backupKept(const QString &path);
QString differ(qsizetype fields);
QString tableNotCompared(const QString &table, const QString &path);

// Refusals.
QString fileProblem(const QString &path, const QString &message);
QString tableNotFound(const QString &table, const QString &path);
QString editionsDiffer(const QString &a, const QString &editionA, const QString &b,
                       const QString &editionB);
QString changeSetRefused();
QString exportUnreadable(const QString &path);
QString cannotRead(const QString &path, const QString &reason);
QString inputTooLarge(const QString &path, qint64 limit);
QString outputFailed(const QString &name, const QString &reason);

} // namespace CliText

} // namespace vz4
