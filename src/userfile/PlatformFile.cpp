#include "PlatformFile.h"

#include <QFile>

#include <utility>

namespace PlatformFile {

namespace {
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return mismatch(FileOperation::OpenToRead, file.errorString());
    }
    if (file.size() != expected.size()) {
        return mismatch(FileOperation::LengthDiffers);
    }
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const int fault = Seam::at(step);
        qint64 n = fault > 0 ? -1 : file.read(piece.data(), kPiece);
        if (n < 0) {
            return mismatch(FileOperation::Read,
                            fault > 0 ? qt_error_string(fault) : file.errorString());
        }
        if (n == 0) {
            break;
        }
        if (fault == Seam::kAlterRead) {
            piece[0] = char(piece[0] ^ 0x01);
        }
        if (n > expected.size() - done ||
            QByteArrayView(piece.constData(), n) != expected.sliced(done, n)) {
            return mismatch(FileOperation::ContentDiffers);
        }
        done += n;
    }
    if (done != expected.size()) {
        return mismatch(FileOperation::LengthDiffers);
    }
    if (step == Seam::Step::ReadBack) {
        Seam::at(Seam::Step::ReadBackDone);
    }
    return Result::done();
}

} // namespace PlatformFile
