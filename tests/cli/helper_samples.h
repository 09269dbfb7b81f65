#pragma once

#include "support/core/SampleUserFile.h"
#include "userfile/UserFileIo.h"

#include <QByteArray>
#include <QString>

namespace vz4 {

// The synthetic sample of an edition written into folder under the name the
// edition's files carry (User1.vz, User1.vzp); the path, or empty on failure.
QString WriteSampleFile(Edition edition, const QString &folder,
                        const QString &baseName = QStringLiteral("User1"));

QByteArray ReadWholeFile(const QString &path);
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// A record of a table that the page does not list, or -1 when the sample has none.
int FirstUnnamedCity(const ScenarioModel &model);
// The placeholder general or queen (the first unnamed record after record 0).
int PlaceholderGeneral(const ScenarioModel &model);
int PlaceholderQueen(const ScenarioModel &model);

} // namespace vz4
