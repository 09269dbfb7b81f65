#pragma once

#include "userfile/ByteFields.h"
#include "userfile/Edition.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/NameSlot.h"
#include "userfile/tables/RecordField.h"
#include "userfile/tables/RecordName.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

namespace vz4 {

// Every field of one record type, described once: its name field (if any) and
// its other fields in the order a store writes them. A table's read and store
// steps walk this description, and the bytes a record touches follow from it.
// What is no plain field (a record's number, a value kept beside the one read,
// which records a store skips) stays with the table's own steps.
template <typename Record, typename... Fields> struct RecordLayout
{
    NameSlot<Record> name;
    std::tuple<Fields...> fields;
};

template <typename Record, typename... Fields>
consteval RecordLayout<Record, RecordField<Record, Fields>...>
MakeRecordLayout(NameSlot<Record> name, RecordField<Record, Fields>... fields)
{
    return {name, {fields...}};
}

// The bytes one record touches in the edition, relative to its position: the
// name's read width and room and every field of the edition.
template <typename Record, typename... Fields>
constexpr RecordSpan SpanOf(const RecordLayout<Record, Fields...> &layout, Edition e)
{
    bool any = false;
    RecordSpan span;
    auto cover = [&](int low, int high) {
        span.low = any ? std::min(span.low, low) : low;
        span.high = any ? std::max(span.high, high) : high;
        any = true;
    };
    if (layout.name.exists()) {
        cover(0, std::max(layout.name.width, layout.name.room(e)));
    }
    std::apply(
        [&](const auto &...field) {
            ((field.isIn(e) ? cover(field.pos(e), field.pos(e) + field.size()) : void()), ...);
        },
        layout.fields);
    return span;
}

// True when no two fields of the edition share a byte (the name may share
// bytes with the fields a store writes after it).
template <typename Record, typename... Fields>
constexpr bool FieldsApart(const RecordLayout<Record, Fields...> &layout, Edition e)
{
    constexpr std::size_t n = sizeof...(Fields);
    std::array<int, n> low{};
    std::array<int, n> high{};
    std::array<bool, n> in{};
    std::size_t k = 0;
    std::apply(
        [&](const auto &...field) {
            ((in[k] = field.isIn(e), low[k] = in[k] ? field.pos(e) : 0,
              high[k] = in[k] ? field.pos(e) + field.size() : 0, ++k),
             ...);
        },
        layout.fields);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            if (in[a] && in[b] && low[a] < high[b] && low[b] < high[a]) {
                return false;
            }
        }
    }
    return true;
}

namespace RecordLayoutSteps {

// The bytes of one record that lies wholly inside the file, read as
// FieldReader reads them, without its check of each field.
struct ReadInside
{
    const char *data;

    quint8 u8(qint64 pos) const { return static_cast<quint8>(data[pos]); }
    qint16 s16(qint64 pos) const { return qFromLittleEndian<qint16>(data + pos); }
    quint16 u16(qint64 pos) const { return qFromLittleEndian<quint16>(data + pos); }
    void u8Run(qint64 pos, quint8 *out, qsizetype count) const
    {
        std::copy_n(reinterpret_cast<const quint8 *>(data + pos), count, out);
    }
    void s16Run(qint64 pos, qint16 *out, qsizetype count) const
    {
        for (qsizetype k = 0; k < count; ++k) {
            out[k] = qFromLittleEndian<qint16>(data + pos + 2 * k);
        }
    }
};

// The same for writes, as FieldWriter writes.
struct WriteInside
{
    char *data;

    void setU8(qint64 pos, quint8 value) const { data[pos] = static_cast<char>(value); }
    void setS16(qint64 pos, qint16 value) const { qToLittleEndian<qint16>(value, data + pos); }
    void setU16(qint64 pos, quint16 value) const { qToLittleEndian<quint16>(value, data + pos); }
    void setU8Run(qint64 pos, const quint8 *values, qsizetype count) const
    {
        std::copy_n(values, count, reinterpret_cast<quint8 *>(data + pos));
    }
    void setS16Run(qint64 pos, const qint16 *values, qsizetype count) const
    {
        for (qsizetype k = 0; k < count; ++k) {
            qToLittleEndian<qint16>(values[k], data + pos + 2 * k);
        }
    }
};

// Field I of the record at p, from bytes (a FieldReader, or ReadInside).
template <const auto &L, std::size_t I, typename Bytes, typename Record>
inline void readField(const Bytes &bytes, qint64 p, Edition e, Record &r)
{
    constexpr const auto &f = std::get<I>(L.fields);
    if constexpr (f.plainPos != f.pkPos) {
        if (!f.isIn(e)) {
            return;
        }
    }
    const qint64 at = p + f.pos(e);
    auto &m = r.*(f.member);
    if constexpr (f.isRun()) {
        if constexpr (f.type == FieldType::U8) {
            bytes.u8Run(at, m.data(), f.count);
        } else {
            static_assert(f.type == FieldType::S16, "runs are of 8-bit or signed 16-bit fields");
            bytes.s16Run(at, m.data(), f.count);
        }
    } else if constexpr (f.type == FieldType::U8) {
        m = bytes.u8(at);
    } else if constexpr (f.type == FieldType::S16) {
        m = bytes.s16(at);
    } else {
        m = bytes.u16(at);
    }
}

// Field I of the record at p, into bytes (a FieldWriter, or WriteInside).
template <const auto &L, std::size_t I, typename Bytes, typename Record>
inline void storeField(Bytes &bytes, qint64 p, Edition e, const Record &r)
{
    constexpr const auto &f = std::get<I>(L.fields);
    if constexpr (f.written) {
        if constexpr (f.plainPos != f.pkPos) {
            if (!f.isIn(e)) {
                return;
            }
        }
        const qint64 at = p + f.pos(e);
        const auto &m = r.*(f.member);
        if constexpr (f.isRun()) {
            if constexpr (f.type == FieldType::U8) {
                bytes.setU8Run(at, m.data(), f.count);
            } else {
                static_assert(f.type == FieldType::S16,
                              "runs are of 8-bit or signed 16-bit fields");
                bytes.setS16Run(at, m.data(), f.count);
            }
        } else if constexpr (f.type == FieldType::U8) {
            bytes.setU8(at, m);
        } else if constexpr (f.type == FieldType::S16) {
            bytes.setS16(at, m);
        } else {
            // The low 16 bits of the model's value.
            bytes.setU16(at, quint16(m));
        }
    }
}

template <const auto &L, typename Bytes, typename Record, std::size_t... I>
inline void readFields(const Bytes &bytes, qint64 p, Edition e, Record &r,
                       std::index_sequence<I...>)
{
    (readField<L, I>(bytes, p, e, r), ...);
}

template <const auto &L, typename Bytes, typename Record, std::size_t... I>
inline void storeFields(Bytes &bytes, qint64 p, Edition e, const Record &r,
                        std::index_sequence<I...>)
{
    (storeField<L, I>(bytes, p, e, r), ...);
}

// The indices of L's fields other than the name.
template <const auto &L> constexpr auto fieldIndices()
{
    return std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(L.fields)>>>{};
}

// Whether every byte a record of L at p touches in the edition lies inside
// the bytes of bytes (a reader or a writer).
template <const auto &L, typename Bytes>
inline bool recordInside(const Bytes &bytes, qint64 p, Edition e)
{
    constexpr RecordSpan plain = SpanOf(L, Edition::Plain);
    constexpr RecordSpan pk = SpanOf(L, Edition::Pk);
    const RecordSpan span = e == Edition::Pk ? pk : plain;
    return bytes.contains(p + span.low, span.high - span.low);
}

} // namespace RecordLayoutSteps

// Reads the name field of the record at p.
template <const auto &L, typename Record>
inline void ReadLayoutName(const FieldReader &reader, qint64 p, Record &r)
{
    static_assert(L.name.exists());
    ReadRecordName(reader, p, L.name.width, r.*(L.name.text), r.*(L.name.loaded));
}

// Reads every field but the name of the record at p. A record whose bytes all
// lie inside the file is bounds-checked once; one that reaches outside is read
// field by field, each check failing the reader as a single read does.
template <const auto &L, typename Record>
inline void ReadLayoutFields(const FieldReader &reader, qint64 p, Edition e, Record &r)
{
    using namespace RecordLayoutSteps;
    if (recordInside<L>(reader, p, e)) {
        // One check for the whole record: its fields go without theirs.
        readFields<L>(ReadInside{reader.data() + p}, 0, e, r, fieldIndices<L>());
        return;
    }
    readFields<L>(reader, p, e, r, fieldIndices<L>());
}

// Reads the name, then the other fields.
template <const auto &L, typename Record>
inline void ReadLayoutRecord(const FieldReader &reader, qint64 p, Edition e, Record &r)
{
    if constexpr (L.name.exists()) {
        ReadLayoutName<L>(reader, p, r);
    }
    ReadLayoutFields<L>(reader, p, e, r);
}

// Writes the name into the edition's room of the name field, then every
// written field in the described order, so a field sharing bytes with the
// name's room wins.
template <const auto &L, typename Record>
inline void StoreLayoutRecord(FieldWriter &writer, qint64 p, Edition e, const Record &r)
{
    if constexpr (L.name.exists()) {
        WriteRecordName(writer, p, r.*(L.name.text), r.*(L.name.loaded), L.name.room(e));
    }
    // As a read: a record whose bytes all lie inside the file is checked
    // once, one that reaches outside field by field.
    using namespace RecordLayoutSteps;
    if (recordInside<L>(writer, p, e)) {
        WriteInside inside{writer.data() + p};
        storeFields<L>(inside, 0, e, r, fieldIndices<L>());
        return;
    }
    storeFields<L>(writer, p, e, r, fieldIndices<L>());
}

} // namespace vz4
