#include "NameDecoder.h"

#include "userfile/Cp932.h"
#include "userfile/NameField.h"

namespace vz4 {

NameDecoder::~NameDecoder()
{
    closeBlock();
}

// A new block takes the references of every name it may hand out at once,
// and gives back those it did not hand out when it is closed: one atomic
// operation each way instead of one per name. Until then the block counts
// more holders than it has, so no name given up before that frees it.
void NameDecoder::newBlock()
{
    closeBlock();
    m_block = QString(kBlockChars, Qt::Uninitialized);
    m_free = reinterpret_cast<char16_t *>(m_block.data()); // not shared yet: no copy
    m_left = kBlockChars;
    m_block.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(kMostNames);
    m_unused = kMostNames;
}

void NameDecoder::closeBlock()
{
    if (m_unused > 0) {
        // m_block still holds its own reference: this never frees the block.
        m_block.data_ptr().d_ptr()->ref_.fetchAndSubOrdered(m_unused);
        m_unused = 0;
    }
}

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
        newBlock();
    }
    const qsizetype n = Cp932::decodeUntilNulInto(fieldBytes, m_free);
    m_free[n] = u'\0';
    // One of the references the block took ahead.
    --m_unused;
    QString name(QString::DataPointer(m_block.data_ptr().d_ptr(), m_free, n));
    m_free += n + 1;
    m_left -= n + 1;
    return name;
}

} // namespace vz4
