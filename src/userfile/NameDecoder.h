#pragma once

#include <QByteArrayView>
#include <QString>

namespace vz4 {

// Decodes the name fields of one load into a few shared blocks of text
// instead of one heap string per name. Each name handed out is an ordinary
// QString that holds a reference on its block (so the block lives as long
// as any name in it) and, being shared, is copied out of the block by its
// first change, as any shared QString is.
class NameDecoder
{
public:
    NameDecoder() = default;
    ~NameDecoder();
    NameDecoder(const NameDecoder &) = delete;
    NameDecoder &operator=(const NameDecoder &) = delete;

    // DecodeName(fieldBytes), in the current block.
    QString decode(QByteArrayView fieldBytes);

private:
    // Room for a few hundred names: one block serves a whole user file.
    static constexpr qsizetype kBlockChars = 4096;
    // No block holds more names than this: each takes at least one character
    // and the 0 behind it.
    static constexpr int kMostNames = int(kBlockChars / 2);

    void newBlock();
    void closeBlock();

    QString m_block;            // holds a reference on the block being filled
    char16_t *m_free = nullptr; // its first character not handed out
    qsizetype m_left = 0;       // characters left behind m_free
    int m_unused = 0;           // references taken ahead that no name holds yet
};

} // namespace vz4
