#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace vz4 {

// The rows of a CSV text (RFC 4180: cells split by commas, a cell in double
// quotes may hold commas, quotes doubled and line breaks), with or without a
// byte order mark, lines ended by LF or CR LF.
struct CsvRows
{
    QList<QStringList> rows; // empty lines left out
    QList<int> lines;        // the line (from 1) each row starts on
    int badLine = 0;         // the line of a quote that is not closed or not followed by a comma
};

CsvRows ReadCsv(QByteArrayView text);

} // namespace vz4
