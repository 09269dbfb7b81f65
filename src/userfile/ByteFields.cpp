#include "ByteFields.h"

#include <cstring>

namespace {

// [pos, pos + n) lies inside [0, size); an empty run at size counts as inside.
bool spanInside(qint64 pos, qint64 n, qint64 size)
{
    return pos >= 0 && n >= 0 && pos <= size && n <= size - pos;
}

} // namespace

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
