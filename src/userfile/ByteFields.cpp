#include "ByteFields.h"

#include <cstring>

namespace vz4 {

FieldWriter::FieldWriter(QByteArray &bytes)
    // Detaches once; every later write goes straight into the buffer.
    : m_data(bytes.data()), m_size(bytes.size())
{}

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

} // namespace vz4
