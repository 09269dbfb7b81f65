#pragma once

#include "ByteFields.h"
#include "NameField.h"

#include <QString>

#include <array>
#include <cstddef>
#include <utility>

// Writes a record's name as WriteName does when the name and its terminating
// 0 byte fit into the room bytes from pos. A longer name (one read from the
// file that filled its whole field, or a model name beyond its limit) writes
// only the bytes that fit and no terminator, so a name never spills into the
// next record or the next table.
inline void WriteRecordName(FieldWriter &writer, qint64 pos, const QString &name, int room)
{
    QByteArray bytes = EncodeName(name);
    if (bytes.size() < room) {
        WriteEncodedName(writer, pos, std::move(bytes));
    } else {
        writer.setBytes(pos, QByteArrayView(bytes).first(room));
    }
}

// The room of a name field: its read width and the terminator behind it,
// but never more than the record itself.
inline constexpr int NameRoom(int readWidth, int stride)
{
    return readWidth + 1 < stride ? readWidth + 1 : stride;
}

// Generals and queens: a record the store writes has a name, and not the
// placeholder text of a slot that was never named.
inline bool IsStoredName(const QString &name)
{
    return !name.isEmpty() && name != kPlaceholderName;
}

// Generals and queens: the first unnamed record after record 0 stands ready
// as a new one. It becomes a copy of the record before it under the
// placeholder name, and finish(record, previous) sets what differs. Records
// holds every record of the table, already read.
template <typename Record, std::size_t N, typename Finish>
void MakePlaceholder(std::array<Record, N> &records, Finish finish)
{
    for (std::size_t i = 1; i < N; ++i) {
        if (records[i].name.isEmpty()) {
            const Record &previous = records[i - 1];
            Record made = previous;
            made.name = kPlaceholderName;
            finish(made, previous);
            records[i] = std::move(made);
            return;
        }
    }
}
