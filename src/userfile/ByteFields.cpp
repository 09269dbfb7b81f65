#include "ByteFields.h"

#include <QtEndian>

#include <cstring>

namespace {

// [pos, pos + n) lies inside [0, size); an empty run at size counts as inside.
bool spanInside(qint64 pos, qint64 n, qint64 size)
{
    return pos >= 0 && n >= 0 && pos <= size && n <= size - pos;
}

} // namespace

bool FieldReader::contains(qint64 pos, qint64 n) const
{
    return spanInside(pos, n, m_bytes.size());
}

quint8 FieldReader::u8(qint64 pos) const
{
    if (!contains(pos, 1)) {
        m_failed = true;
        return 0;
    }
    return static_cast<quint8>(m_bytes[pos]);
}

qint16 FieldReader::s16(qint64 pos) const
{
    if (!contains(pos, 2)) {
        m_failed = true;
        return 0;
    }
    return qFromLittleEndian<qint16>(m_bytes.data() + pos);
}

quint16 FieldReader::u16(qint64 pos) const
{
    if (!contains(pos, 2)) {
        m_failed = true;
        return 0;
    }
    return qFromLittleEndian<quint16>(m_bytes.data() + pos);
}

QByteArrayView FieldReader::bytes(qint64 pos, qint64 n) const
{
    if (!contains(pos, n)) {
        m_failed = true;
        return {};
    }
    return m_bytes.sliced(pos, n);
}

FieldWriter::FieldWriter(QByteArray &bytes)
    : m_data(bytes.data()) // detaches once; every later write goes straight into the buffer
      ,
      m_size(bytes.size())
{}

bool FieldWriter::contains(qint64 pos, qint64 n) const
{
    return spanInside(pos, n, m_size);
}

void FieldWriter::setU8(qint64 pos, quint8 value)
{
    if (!contains(pos, 1)) {
        m_failed = true;
        return;
    }
    m_data[pos] = static_cast<char>(value);
}

void FieldWriter::setS16(qint64 pos, qint16 value)
{
    if (!contains(pos, 2)) {
        m_failed = true;
        return;
    }
    qToLittleEndian<qint16>(value, m_data + pos);
}

void FieldWriter::setU16(qint64 pos, quint16 value)
{
    if (!contains(pos, 2)) {
        m_failed = true;
        return;
    }
    qToLittleEndian<quint16>(value, m_data + pos);
}

void FieldWriter::setBytes(qint64 pos, QByteArrayView data)
{
    if (!contains(pos, data.size())) {
        m_failed = true;
        return;
    }
    if (!data.isEmpty()) {
        std::memmove(m_data + pos, data.data(), static_cast<size_t>(data.size()));
    }
}
