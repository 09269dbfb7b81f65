#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>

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
    qint16 s16(qint64 pos) const
    {
        if (!contains(pos, 2)) {
            m_failed = true;
            return 0;
        }
        return qFromLittleEndian<qint16>(m_bytes.data() + pos);
    }
    quint16 u16(qint64 pos) const
    {
        if (!contains(pos, 2)) {
            m_failed = true;
            return 0;
        }
        return qFromLittleEndian<quint16>(m_bytes.data() + pos);
    }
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

    // [pos, pos + n) lies inside the bytes; an empty run at the end counts as inside.
    bool contains(qint64 pos, qint64 n) const
    {
        return pos >= 0 && n >= 0 && pos <= m_bytes.size() && n <= m_bytes.size() - pos;
    }
    qint64 size() const { return m_bytes.size(); }
    bool ok() const { return !m_failed; }
    // Takes over a failure that a copy of this reader ran into. A table reads
    // through a local copy: the record's one-byte fields could otherwise alias
    // the reader, and every read would fetch the bounds again.
    void takeFailure(const FieldReader &copy) const { m_failed = m_failed || copy.m_failed; }

private:
    QByteArrayView m_bytes;
    mutable bool m_failed = false;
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
    void setS16(qint64 pos, qint16 value)
    {
        if (!contains(pos, 2)) {
            m_failed = true;
            return;
        }
        qToLittleEndian<qint16>(value, m_data + pos);
    }
    void setU16(qint64 pos, quint16 value)
    {
        if (!contains(pos, 2)) {
            m_failed = true;
            return;
        }
        qToLittleEndian<quint16>(value, m_data + pos);
    }
    void setBytes(qint64 pos, QByteArrayView data);

    bool contains(qint64 pos, qint64 n) const
    {
        return pos >= 0 && n >= 0 && pos <= m_size && n <= m_size - pos;
    }
    qint64 size() const { return m_size; }
    bool ok() const { return !m_failed; }

private:
    char *m_data = nullptr;
    qint64 m_size = 0;
    bool m_failed = false;
};
