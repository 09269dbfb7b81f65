#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vz4 {

// A key that one JSON object holds twice. A JSON reader keeps one of the two
// values without a word; a change set must say what it means once.
struct RepeatedKey
{
    QString key;
    QString where;        // the object's place: "" the whole text, "tables.generals[2]"
    qsizetype offset = 0; // of the second occurrence, in bytes
};

// The first repeated key of a text that is valid JSON, or none.
std::optional<RepeatedKey> FindRepeatedKey(QByteArrayView json);

} // namespace vz4
