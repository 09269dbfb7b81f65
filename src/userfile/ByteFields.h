#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>

namespace vz4 {

class NameDecoder;

// [pos, pos + n) lies inside [0, size); an empty run at the end counts as inside.
constexpr bool SpanInside(qint64 pos, qint64 n, qint64 size)
{
    return pos >= 0 && n >= 0 && pos <= size && n <= size - pos;
}

// Bounds-checked little-endian access to the bytes of one user file.
// A read outside the bytes gives 0 and a write outside them is dropped; both
// mark the accessor failed, so a load or store that strayed can be refused as
// a whole instead of reading garbage or growing the file.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : m_bytes(bytes) {}

    // Kept inline: a load reads a few hundred thousand fields through these.
    quint8 u8(qint64 pos) const
    {
        if (!contains(pos, 1)) {
            m_failed = true;
            return 0;
        }
        return static_cast<quint8>(m_bytes[pos]);
    }
    qint16 s16(qint64 pos) const { return little<qint16>(pos); }
    quint16 u16(qint64 pos) const { return little<quint16>(pos); }
    // n bytes from pos; an empty view (and failure) when they do not all lie inside.
    QByteArrayView bytes(qint64 pos, qint64 n) const
    {
        if (!contains(pos, n)) {
            m_failed = true;
            return {};
        }
        return m_bytes.sliced(pos, n);
    }

    // count consecutive fields from pos with one bounds check. Outside the
    // bytes every field reads as 0 and the reader fails, as single reads do.
    void u8Run(qint64 pos, quint8 *out, qsizetype count) const
    {
        if (!contains(pos, count)) {
            m_failed = true;
            std::fill_n(out, count, quint8(0));
            return;
        }
        std::copy_n(reinterpret_cast<const quint8 *>(m_bytes.data() + pos), count, out);
    }
    void s16Run(qint64 pos, qint16 *out, qsizetype count) const
    {
        if (count < 0 || !contains(pos, 2 * count)) {
            m_failed = true;
            std::fill_n(out, std::max<qsizetype>(count, 0), qint16(0));
            return;
        }
        const char *p = m_bytes.data() + pos;
        for (qsizetype k = 0; k < count; ++k) {
            out[k] = qFromLittleEndian<qint16>(p + 2 * k);
        }
    }

    bool contains(qint64 pos, qint64 n) const { return SpanInside(pos, n, m_bytes.size()); }
    qint64 size() const { return m_bytes.size(); }
    bool ok() const { return !m_failed; }
    // The first byte, for reads of a span that contains() has checked.
    const char *data() const { return m_bytes.data(); }

    // The decoder that the name fields read through this reader share; without
    // one every name is a string of its own.
    void setNameDecoder(NameDecoder *names) { m_names = names; }
    NameDecoder *nameDecoder() const { return m_names; }

private:
    friend class LocalFieldReader;

    template <typename T> T little(qint64 pos) const
    {
        if (!contains(pos, qint64(sizeof(T)))) {
            m_failed = true;
            return 0;
        }
        return qFromLittleEndian<T>(m_bytes.data() + pos);
    }

    QByteArrayView m_bytes;
    NameDecoder *m_names = nullptr;
    mutable bool m_failed = false;
};

// The reader a table's read step works with: a copy of the file's reader that
// hands its failure back when the step ends. Being a local object, the copy
// cannot be changed by the stores into the records' one-byte fields, so the
// compiler keeps its bounds in registers instead of fetching them for every
// field.
class LocalFieldReader : public FieldReader
{
public:
    explicit LocalFieldReader(const FieldReader &file) : FieldReader(file), m_file(file) {}
    ~LocalFieldReader() { m_file.m_failed = m_file.m_failed || !ok(); }
    LocalFieldReader(const LocalFieldReader &) = delete;
    LocalFieldReader &operator=(const LocalFieldReader &) = delete;

private:
    const FieldReader &m_file;
};

class FieldWriter
{
public:
    // Writes go into bytes; their length never changes.
    explicit FieldWriter(QByteArray &bytes);

    void setU8(qint64 pos, quint8 value)
    {
        if (!contains(pos, 1)) {
            m_failed = true;
            return;
        }
        m_data[pos] = static_cast<char>(value);
    }
    void setS16(qint64 pos, qint16 value) { setLittle(pos, value); }
    void setU16(qint64 pos, quint16 value) { setLittle(pos, value); }
    void setBytes(qint64 pos, QByteArrayView data);

    // count consecutive fields from pos. Where the run does not lie wholly
    // inside the bytes, the fields are written one by one as single writes
    // are: those inside go in, the others are dropped and fail the writer.
    void setU8Run(qint64 pos, const quint8 *values, qsizetype count)
    {
        if (count >= 0 && contains(pos, count)) {
            std::copy_n(values, count, reinterpret_cast<quint8 *>(m_data + pos));
            return;
        }
        for (qsizetype k = 0; k < count; ++k) {
            setU8(pos + k, values[k]);
        }
    }
    void setS16Run(qint64 pos, const qint16 *values, qsizetype count)
    {
        if (count >= 0 && contains(pos, 2 * count)) {
            char *p = m_data + pos;
            for (qsizetype k = 0; k < count; ++k) {
                qToLittleEndian<qint16>(values[k], p + 2 * k);
            }
            return;
        }
        for (qsizetype k = 0; k < count; ++k) {
            setS16(pos + 2 * k, values[k]);
        }
    }

    bool contains(qint64 pos, qint64 n) const { return SpanInside(pos, n, m_size); }
    qint64 size() const { return m_size; }
    bool ok() const { return !m_failed; }
    // The first byte, for writes into a span that contains() has checked.
    char *data() const { return m_data; }

private:
    template <typename T> void setLittle(qint64 pos, T value)
    {
        if (!contains(pos, qint64(sizeof(T)))) {
            m_failed = true;
            return;
        }
        qToLittleEndian<T>(value, m_data + pos);
    }

    char *m_data = nullptr;
    qint64 m_size = 0;
    bool m_failed = false;
};

} // namespace vz4
