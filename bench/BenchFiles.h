#pragma once

// The user file every benchmark here starts from: a synthetic PK sample
// written into the benchmark's temporary folder, and loaded once where the
// benchmark works on the loaded model.

#include "shell/text/FileErrorText.h"
#include "support/core/SampleUserFile.h"
#include "userfile/PlatformFile.h"
#include "userfile/UserFileIo.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace vz4 {

// Writes sample into dir as fileName; its path, or empty when the folder is
// missing or the file cannot be written.
inline QString WriteSample(const QTemporaryDir &dir, const Sample::SampleFile &sample,
                           const QString &fileName = QStringLiteral("User1.vzp"))
{
    if (!dir.isValid()) {
        return QString();
    }
    const QString path = dir.filePath(fileName);
    return sample.writeTo(path) ? path : QString();
}

// Names every general the sample leaves unnamed, so that the general list
// holds all of its entries.
inline void NameEveryGeneral(Sample::SampleFile &sample)
{
    for (qsizetype g = 0; g < sample.generalNames.size(); ++g) {
        if (sample.generalNames.at(g).isEmpty()) {
            Sample::putName(sample.bytes,
                            sample.layout.generalBase + g * sample.layout.generalStride,
                            QStringLiteral("武将%1").arg(g));
        }
    }
}

// Loads the user file at path into file; false, with the reason printed,
// when the load fails.
inline bool LoadSample(const QString &path, LoadedUserFile *file)
{
    LoadOutcome load = ReadUserFile(path);
    if (!load.error.ok()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(FileErrorMessage(load.error)));
        return false;
    }
    *file = std::move(load.file);
    return true;
}

// The plainest store of the file at path: one read, an atomic write of the
// same bytes, and a read-back compared with them; false when a step fails or
// accept(bytes read) says no before anything is written.
template <typename Accept> bool PlainAtomicStore(const QString &path, Accept accept)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray current = file.readAll();
    file.close();
    return accept(current) && PlatformFile::replaceContents(path, current, current).ok &&
           PlatformFile::compareWithFile(path, current, PlatformFile::Seam::Step::ReadBack).ok;
}

inline bool PlainAtomicStore(const QString &path)
{
    return PlainAtomicStore(path, [](const QByteArray &) { return true; });
}

} // namespace vz4
