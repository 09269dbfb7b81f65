/*
 * Holds the system-independent part of the file layer: turning path bytes into QString and back
 * without loss, shortening names that are too long, the test hook and the read-back comparison.
 * decodeName and encodeName are inverses and must change together, since a byte kept by one is
 * recognised by the other only through its surrogate range. fittedStem hashes the encoded bytes,
 * and compareWithFile asks the hook before each read whether to fail or alter it.
 */
#include "PlatformFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <utility>

namespace vz4 {

namespace PlatformFile {

namespace {
// A function-local static is built on first use, so setHook and at share one hook whatever the
// order of static initialisation.
Seam::Hook &hook()
{
    static Seam::Hook installed;
    return installed;
}

Result mismatch(FileOperation operation, const QString &systemText = {})
{
    Result r;
    r.failure = Failure::Write;
    r.fault.operation = operation;
    r.fault.systemText = systemText;
    return r;
}
} // namespace

QString decodeName(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    QString text;
    text.reserve(bytes.size());
    const auto byteAt = [&](qsizetype i) { return uchar(bytes[i]); };
    const auto continuation = [&](qsizetype i) {
        return i < bytes.size() && (byteAt(i) & 0xC0) == 0x80;
    };
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar b = byteAt(i);
        if (b < 0x80) {
            text += QChar(b);
            ++i;
            continue;
        }
        // The length of a valid sequence starting here, and its code point.
        int length = 0;
        char32_t code = 0;
        // Lead bytes C0 and C1 could only start overlong forms, so they match no branch and length
        // stays 0, as for a stray continuation byte.
        if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
            length = 2;
            code = char32_t(b & 0x1F) << 6 | (byteAt(i + 1) & 0x3F);
        } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            code = char32_t(b & 0x0F) << 12 | char32_t(byteAt(i + 1) & 0x3F) << 6 |
                   (byteAt(i + 2) & 0x3F);
            // Neither an overlong form nor a surrogate.
            length = code >= 0x800 && (code < 0xD800 || code > 0xDFFF) ? 3 : 0;
        } else if (b >= 0xF0 && b <= 0xF4 && continuation(i + 1) && continuation(i + 2) &&
                   continuation(i + 3)) {
            code = char32_t(b & 0x07) << 18 | char32_t(byteAt(i + 1) & 0x3F) << 12 |
                   char32_t(byteAt(i + 2) & 0x3F) << 6 | (byteAt(i + 3) & 0x3F);
            length = code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
        }
        // Only one byte is consumed, so the bytes after it are tried afresh: E3 81 41 becomes
        // U+DCE3, U+DC81, "A". Bytes below 0x80 were handled above, so the result lies within
        // U+DC80 to U+DCFF.
        if (length == 0) {
            text += QChar(char16_t(0xDC00 + b)); // a byte that is no text
            ++i;
            continue;
        }
        text += QString::fromUcs4(&code, 1);
        i += length;
    }
    return text;
#endif
}

QByteArray encodeName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype run = 0; // start of the text not yet encoded
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        // A real pair must be stepped over whole: U+10080 is D800 DC80, and its low half would
        // otherwise be taken for a kept byte.
        const bool paired = QChar::isHighSurrogate(c) && i + 1 < path.size() &&
                            QChar::isLowSurrogate(path.at(i + 1).unicode());
        if (paired) {
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            // The text before the kept byte is encoded first, so the bytes come out in path order.
            bytes += path.mid(run, i - run).toUtf8();
            bytes += char(c - 0xDC00);
            run = i + 1;
        }
    }
    bytes += path.mid(run).toUtf8();
    return bytes;
#endif
}

QStringList commandLineArguments(int argc, char **argv)
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments(); // from the wide command line
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << decodeName(argv[i]);
    }
    return arguments;
#endif
}

QString displayName(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < shown.size() &&
            QChar::isLowSurrogate(shown.at(i + 1).unicode())) {
            // Skips both halves of a valid pair, so that only lone surrogates are replaced.
            ++i;
        } else if (QChar::isSurrogate(c)) {
            shown[i] = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

QString fittedStem(const QString &fileName, qsizetype affixLength)
{
    if (nameLength(fileName) + affixLength <= kMaxNameLength) {
        return fileName;
    }
    // Hashing the whole name gives the same name the same mark each time. With its 9 units and
    // affixes of 18, a long ASCII name keeps its first 228 characters.
    const QString mark =
        QLatin1Char('~') + QString::fromLatin1(QCryptographicHash::hash(encodeName(fileName),
                                                                        QCryptographicHash::Sha256)
                                                   .toHex()
                                                   .left(8));
    QString stem = fileName;
    // Measured again after each cut, as a character may take several bytes. If the affixes leave
    // no room at all, the loop ends with an empty stem and the mark alone is returned.
    while (!stem.isEmpty() && nameLength(stem) + mark.size() + affixLength > kMaxNameLength) {
        const bool pair = stem.size() >= 2 && stem.back().isLowSurrogate() &&
                          stem.at(stem.size() - 2).isHighSurrogate();
        stem.chop(pair ? 2 : 1);
    }
    return stem + mark;
}

void Seam::setHook(Hook h)
{
    hook() = std::move(h);
}

int Seam::at(Step step)
{
    const Hook &h = hook();
    return h ? h(step) : 0;
}

Result compareWithFile(const QString &path, QByteArrayView expected, Seam::Step step)
{
    QFile file;
    if (const Result opened = openToRead(path, file); !opened.ok) {
        // Keeps the fault that openToRead reported, but counts as a failed write, like every other
        // failure here.
        Result r = opened;
        r.failure = Failure::Write;
        return r;
    }
    // A wrong length is found here before anything is read.
    if (file.size() != expected.size()) {
        return mismatch(FileOperation::LengthDiffers);
    }
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const int fault = Seam::at(step);
        // A positive hook value stands for a failed read, and the file is then not read at all.
        qint64 n = fault > 0 ? -1 : file.read(piece.data(), kPiece);
        if (n < 0) {
            return mismatch(FileOperation::Read,
                            fault > 0 ? qt_error_string(fault) : file.errorString());
        }
        if (n == 0) {
            break;
        }
        // Flipping one bit always changes the byte, so the comparison below must fail.
        if (fault == Seam::kAlterRead) {
            piece[0] = char(piece[0] ^ 0x01);
        }
        // The length test comes first: it keeps sliced within expected if the file has grown since
        // its size was taken.
        if (n > expected.size() - done ||
            QByteArrayView(piece.constData(), n) != expected.sliced(done, n)) {
            return mismatch(FileOperation::ContentDiffers);
        }
        done += n;
    }
    // Reached with too few bytes when the file shrank after the size check.
    if (done != expected.size()) {
        return mismatch(FileOperation::LengthDiffers);
    }
    if (step == Seam::Step::ReadBack) {
        Seam::at(Seam::Step::ReadBackDone);
    }
    return Result::done();
}

} // namespace PlatformFile

} // namespace vz4
