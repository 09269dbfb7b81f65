#pragma once

#include "userfile/ByteFields.h"
#include "userfile/Cp932.h"
#include "userfile/NameDecoder.h"
#include "userfile/NameField.h"

#include <QString>

#include <array>
#include <cstddef>
#include <utility>

namespace vz4 {

// The text of a name field read through reader, in the reader's name decoder
// where it has one.
inline QString DecodeReadName(const FieldReader &reader, QByteArrayView field)
{
    NameDecoder *names = reader.nameDecoder();
    return names ? names->decode(field) : DecodeName(field);
}

// Reads a name field of width bytes at pos into name and loaded.
inline void ReadRecordName(const FieldReader &reader, qint64 pos, int width, QString &name,
                           LoadedName &loaded)
{
    const QByteArrayView field = reader.bytes(pos, width);
    name = DecodeReadName(reader, field);
    loaded.assign(field);
}

// Writes a record's name. While the name is the text it was loaded as (never
// renamed, or renamed back to the same text), the loaded bytes go back as they
// were: a name whose bytes do not survive decoding and encoding (an NEC or IBM
// duplicate code, a lone lead byte, a byte the converter refuses) keeps them,
// and a name that filled its field keeps the byte behind it.
// Any other name is written as WriteName does when it and its terminating 0
// byte fit into the room bytes from pos. A longer name (a model name beyond
// its limit) writes only the bytes that fit and no terminator, so a name never
// spills into the next record or the next table.
inline void WriteRecordName(FieldWriter &writer, qint64 pos, const QString &name,
                            const LoadedName &loaded, int room)
{
    // The loaded text holds no 0 byte: it decodes as a whole.
    const QByteArrayView kept = loaded.bytes();
    const QByteArrayView text = kept.endsWith('\0') ? kept.chopped(1) : kept;
    if (loaded.isSet() && Cp932::decodesTo(text, name)) {
        writer.setBytes(pos, kept);
        return;
    }
    // Another text may still encode to the loaded bytes (a JIS form such as
    // U+301C, which is written as its full-width twin).
    QByteArray bytes = EncodeName(name);
    if (loaded.isSet() && text == QByteArrayView(bytes)) {
        writer.setBytes(pos, kept);
        return;
    }
    if (bytes.size() < room) {
        WriteEncodedName(writer, pos, std::move(bytes));
    } else {
        writer.setBytes(pos, QByteArrayView(bytes).first(room));
    }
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
            made.loadedName = records[i].loadedName; // the slot's own bytes, not the copy's
            finish(made, previous);
            records[i] = std::move(made);
            return;
        }
    }
}

} // namespace vz4
