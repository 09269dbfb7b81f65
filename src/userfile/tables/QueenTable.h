#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <QString>

#include <array>

namespace vz4 {

// Queen record, -2..+25 in both editions.
struct QueenRecord
{
    quint8 serialNo = 0;
    quint8 faceNo = 0;
    QString name;          // or the placeholder text
    LoadedName loadedName; // the name field's bytes as loaded
    quint8 queenNo = 0;    // the record's number; never written
    quint8 originRegion = 0;
    qint16 husbandNo = 0;
    qint16 fatherNo = 0;
    quint8 cultureTrend = 0;
    quint8 pregnancy = 0;
    quint8 pregnancyLoaded = 0; // the pregnancy byte as loaded; never written
    qint16 marriageYear = 0;
};
using QueenArray = std::array<QueenRecord, Layout::kQueenCount>;

// Offsets relative to the name field.
// clang-format off
inline constexpr auto kQueenLayout = MakeRecordLayout(
    RecordFields::name(NameWidth::kQueen, &QueenRecord::name, &QueenRecord::loadedName),
    RecordFields::u8(-2, &QueenRecord::serialNo),
    RecordFields::u8(-1, &QueenRecord::faceNo),
    RecordFields::u8(17, &QueenRecord::originRegion),
    RecordFields::s16(18, &QueenRecord::husbandNo),
    RecordFields::s16(20, &QueenRecord::fatherNo),
    RecordFields::u8(22, &QueenRecord::cultureTrend),
    RecordFields::u8(23, &QueenRecord::pregnancy),
    RecordFields::s16(24, &QueenRecord::marriageYear));
// clang-format on

void ReadQueens(const FieldReader &reader, const EditionProfile &profile, QueenArray &queens);
// Writes every queen whose name is neither empty nor the placeholder text.
void StoreQueens(FieldWriter &writer, const EditionProfile &profile, const QueenArray &queens);

// Serial number of a placeholder made after a queen with serial previous.
quint8 QueenPlaceholderSerial(quint8 previous);

struct PregnancyBoxes
{
    bool boy = false;  // "男の子"
    bool girl = false; // "女の子"
    bool operator==(const PregnancyBoxes &) const = default;
};
// The boxes the page shows for a pregnancy byte.
PregnancyBoxes PregnancyShown(quint8 value);
// The byte committed from the loaded byte (which decides the family) and the
// boxes; the boy box is tested first.
quint8 PregnancyCommitted(quint8 loaded, PregnancyBoxes boxes);

} // namespace vz4
