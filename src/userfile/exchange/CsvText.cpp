/*
 * Splits CSV text into rows of cells in one pass, with flags that tell whether the pass is inside
 * a quoted cell or just behind one. Line breaks and the end of the text both close a row through
 * endRow. A misplaced quote ends the pass early and leaves the rows read so far, so badLine has to
 * be looked at before the rows are used.
 */
#include "CsvText.h"

namespace vz4 {

CsvRows ReadCsv(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF")) {
        text = text.sliced(3);
    }
    const QString csv = QString::fromUtf8(text);
    CsvRows out;
    QStringList row;
    QString cell;
    bool quoted = false;    // inside a quoted cell
    bool wasQuoted = false; // the cell was quoted and its closing quote is behind us
    bool rowStarted = false;
    int line = 1;
    int rowLine = 1;
    auto endCell = [&] {
        row.append(cell);
        cell.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        // An empty line starts no row, so the one empty cell endCell just added is dropped.
        if (rowStarted) {
            out.rows.append(row);
            out.lines.append(rowLine);
        }
        row.clear();
        rowStarted = false;
    };
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (!rowStarted) {
            rowStarted = c != u'\n' && !(c == u'\r' && i + 1 < csv.size() && csv[i + 1] == u'\n');
            rowLine = line;
        }
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < csv.size() && csv[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                if (c == u'\n') {
                    ++line;
                }
                cell += c;
            }
            continue;
        }
        if (c == u',') {
            endCell();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < csv.size() && csv[i + 1] == u'\n')) {
            if (c == u'\r') {
                ++i;
            }
            endRow();
            ++line;
        } else if (wasQuoted) {
            out.badLine = line;
            return out;
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = true;
        } else {
            cell += c;
        }
    }
    if (quoted) {
        // line has run on to the end of the text by now, so the row's first line is given.
        out.badLine = rowLine;
        return out;
    }
    endRow();
    return out;
}

} // namespace vz4
