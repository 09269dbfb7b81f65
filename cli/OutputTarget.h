#pragma once

#include "userfile/FileFault.h"

#include <QByteArray>
#include <QString>

namespace vz4 {

// Where a command's data goes: standard output, or the file of -o, which
// receives all of it at the end through a new file renamed over it (so it
// holds the old data or the new, never a part), or, where it is no regular
// file (a device, a pipe), by writing into it. Every write, the flush and
// the close are checked.
class OutputTarget
{
public:
    // "-" and empty are standard output.
    explicit OutputTarget(const QString &path = {});

    void write(const QByteArray &data);
    // Writes what is held back and closes; false (with fault()) when any
    // write failed.
    bool finish();

    const FileFault &fault() const { return m_fault; }
    // The path as given, or "-" for standard output.
    QString name() const;

private:
    bool toStandardOutput() const { return m_path.isEmpty(); }
    void writeStream(const QByteArray &data);

    QString m_path;
    QByteArray m_held;
    FileFault m_fault;
};

// Writes to standard output as a stream and checks that it was written,
// flushed and closed: false with the system's error code otherwise.
bool WriteStandardOutput(const QByteArray &data, int &error);
bool CloseStandardOutput(int &error);

} // namespace vz4
