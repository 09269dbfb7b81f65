/*
 * Gives the tests their sample files, whole-file reading and writing, and the searches for special
 * records in a loaded model; failure shows as an empty result, false or -1.
 */
#include "helper_samples.h"

#include "userfile/NameField.h"

#include <QDir>
#include <QFile>

namespace vz4 {

QString WriteSampleFile(Edition edition, const QString &folder, const QString &baseName)
{
    const bool pk = edition == Edition::Pk;
    const Sample::SampleFile sample =
        Sample::makeSample(pk ? Sample::Edition::Pk : Sample::Edition::Plain);
    const QString path =
        QDir(folder).filePath(baseName + (pk ? QStringLiteral(".vzp") : QStringLiteral(".vz")));
    return sample.writeTo(path) ? path : QString();
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Empty also for a file that could not be opened, so a caller that needs content tests for
    // emptiness.
    return file.readAll();
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The size catches a short write, and flush() an error that buffering held back until then.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

int FirstUnnamedCity(const ScenarioModel &model)
{
    for (int i = 0; i < int(model.cities.size()); ++i) {
        if (model.cities[i].name.isEmpty()) {
            return i;
        }
    }
    return -1;
}

namespace {
// Looks for the placeholder text itself, so it works only on a model whose placeholder was already
// made.
template <typename Records> int placeholderOf(const Records &records)
{
    for (int i = 0; i < int(records.size()); ++i) {
        if (records[i].name == kPlaceholderName) {
            return i;
        }
    }
    return -1;
}
} // namespace

int PlaceholderGeneral(const ScenarioModel &model)
{
    return placeholderOf(model.generals);
}

int PlaceholderQueen(const ScenarioModel &model)
{
    return placeholderOf(model.queens);
}

} // namespace vz4
