#pragma once

#include "ByteFields.h"
#include "NameField.h"

#include <QString>

// Writes a record's name through WriteName when the name and its terminating
// 0 byte fit into the room bytes from pos. A longer name (one read from the
// file that filled its whole field, or a model name beyond its limit) writes
// only the bytes that fit and no terminator, so a name never spills into the
// next record or the next table.
inline void WriteRecordName(FieldWriter &writer, qint64 pos, const QString &name, int room)
{
    // Every UTF-16 code unit encodes to at most two bytes.
    if (qint64(name.size()) * 2 < room) {
        WriteName(writer, pos, name);
        return;
    }
    const QByteArray bytes = EncodeName(name);
    if (bytes.size() < room) {
        WriteName(writer, pos, name);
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
