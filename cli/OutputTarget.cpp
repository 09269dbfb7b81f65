/*
 * Delivers a command's output and keeps the failure for the caller to report. For standard output,
 * write() passes data straight through and finish() only tells whether that worked. For a path,
 * write() gathers everything in memory, and finish() looks at what is there: a device or pipe is
 * written into, a regular file is replaced, a missing one is created.
 */
#include "OutputTarget.h"

#include "userfile/PlatformFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace vz4 {

namespace {

bool writeStream(std::FILE *stream, const QByteArray &data, int &error)
{
    // Cleared so that a code left by an earlier call is not reported; EIO stands in when the
    // failure sets none.
    errno = 0;
    // fwrite may only fill the buffer, so without the flush a full disk would go unnoticed here.
    if (std::fwrite(data.constData(), 1, size_t(data.size()), stream) != size_t(data.size()) ||
        std::fflush(stream) != 0) {
        error = errno ? errno : EIO;
        return false;
    }
    return true;
}

} // namespace

bool WriteStandardOutput(const QByteArray &data, int &error)
{
    return writeStream(stdout, data, error);
}

bool CloseStandardOutput(int &error)
{
    errno = 0;
    // Read before fclose, after which the stream may not be touched; an earlier failed write thus
    // still counts when the close succeeds.
    const bool failed = std::ferror(stdout) != 0;
    if (std::fclose(stdout) != 0 || failed) {
        error = errno ? errno : EIO;
        return false;
    }
    return true;
}

OutputTarget::OutputTarget(const QString &path)
    : m_path(path == QLatin1String("-") ? QString() : path)
{}

QString OutputTarget::name() const
{
    return toStandardOutput() ? QStringLiteral("-") : m_path;
}

void OutputTarget::writeStream(const QByteArray &data)
{
    int error = 0;
    // After the first fault nothing more is written, so that fault is the one kept.
    if (!m_fault.isSet() && !WriteStandardOutput(data, error)) {
        m_fault.operation = FileOperation::Write;
        m_fault.systemError = error;
    }
}

void OutputTarget::write(const QByteArray &data)
{
    if (toStandardOutput()) {
        writeStream(data);
    } else {
        m_held += data;
    }
}

bool OutputTarget::finish()
{
    if (toStandardOutput()) {
        return !m_fault.isSet();
    }
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        // A device or a pipe takes the data as it comes.
        std::FILE *stream = std::fopen(QFile::encodeName(m_path).constData(), "wb");
        if (!stream) {
            m_fault.operation = FileOperation::OpenToWrite;
            m_fault.systemError = errno;
            return false;
        }
        int error = 0;
        // Qualified because the member of the same name hides the free function.
        bool ok = vz4::writeStream(stream, m_held, error);
        // fclose stands first so the stream is closed even after a failed write, whose error is
        // then kept.
        if (std::fclose(stream) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            m_fault.operation = FileOperation::Write;
            m_fault.systemError = error;
        }
        return ok;
    }
    if (info.exists()) {
        // What the file holds goes back into it should a write into the
        // file itself fail part way.
        QFile old(m_path);
        if (!old.open(QIODevice::ReadOnly)) {
            m_fault.operation = FileOperation::OpenToRead;
            m_fault.systemText = old.errorString();
            return false;
        }
        const QByteArray original = old.readAll();
        // Closed before the replace: on Windows a file held open without
        // sharing its deletion cannot be replaced.
        old.close();
        const PlatformFile::Result replaced =
            PlatformFile::replaceContents(m_path, m_held, original);
        m_fault = replaced.fault;
        return replaced.ok;
    }
    const PlatformFile::NewFileResult written = PlatformFile::writeNewFile(m_path, m_held);
    m_fault = written.fault;
    return written.ok;
}

} // namespace vz4
