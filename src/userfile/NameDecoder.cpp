#include "NameDecoder.h"

#include "userfile/Cp932.h"
#include "userfile/NameField.h"

namespace vz4 {

QString NameDecoder::decode(QByteArrayView fieldBytes)
{
    // A byte never decodes to more than one character; one more for the 0
    // that ends each name in the block, as QString keeps its text.
    const qsizetype need = fieldBytes.size() + 1;
    if (fieldBytes.isEmpty() || fieldBytes.front() == '\0') {
        return QString();
    }
    if (need > kBlockChars) {
        return DecodeName(fieldBytes);
    }
    if (m_left < need) {
        m_block = QString(kBlockChars, Qt::Uninitialized);
        m_free = reinterpret_cast<char16_t *>(m_block.data()); // not shared yet: no copy
        m_left = kBlockChars;
    }
    const qsizetype n = Cp932::decodeUntilNulInto(fieldBytes, m_free);
    m_free[n] = u'\0';
    QString::DataPointer &block = m_block.data_ptr();
    block.d_ptr()->ref();
    QString name(QString::DataPointer(block.d_ptr(), m_free, n));
    m_free += n + 1;
    m_left -= n + 1;
    return name;
}

} // namespace vz4
