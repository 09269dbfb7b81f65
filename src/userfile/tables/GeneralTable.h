#pragma once

#include "userfile/ByteFields.h"
#include "userfile/EditionProfile.h"
#include "userfile/NameField.h"
#include "userfile/TableLayout.h"
#include "userfile/tables/RecordLayout.h"

#include <QString>

#include <array>

namespace vz4 {

struct GeneralRecord
{
    qint16 serialNo = 0;
    qint16 faceNo = 0;
    QString name;          // or the placeholder text
    LoadedName loadedName; // the name field's bytes as loaded
    qint16 generalNo = 0;  // the record's number; never written
    quint8 originRegion = 0;
    quint8 location = 0;
    quint8 carried19 = 0;
    quint8 carried20 = 0;
    qint16 posX = 0;
    qint16 posY = 0;
    qint16 grandfatherNo = 0;
    qint16 fatherNo = 0;
    quint8 carried29 = 0;
    quint8 carried30 = 0;
    quint8 grudgeCountry = 0;
    qint16 birthYear = 0; // year plus a band of 2048s
    qint16 serviceYear = 0;
    quint8 politics = 0;
    quint8 combat = 0;
    quint8 intellect = 0;
    quint8 loyalty = 0;
    quint8 merit = 0;
    quint8 infantry = 0;
    quint8 archery = 0;
    quint8 cavalry = 0;
    quint8 navy = 0;
    quint8 skills1 = 0;
    quint8 skills2 = 0;
    quint8 traits1 = 0;   // duty, lifespan, rank
    quint8 traits2 = 0;   // morality, son-in-law, tone, ambition
    quint8 carried51 = 0; // PK only; in the plain edition +51 and +52 are
    quint8 carried52 = 0; // the next record's serial number
};
using GeneralArray = std::array<GeneralRecord, Layout::kGeneralCount>;

// Offsets relative to the name field. +47 and +48 are no part of the record's fields.
// clang-format off
inline constexpr auto kGeneralLayout = MakeRecordLayout(
    RecordFields::name(NameWidth::kGeneral, &GeneralRecord::name, &GeneralRecord::loadedName),
    RecordFields::s16(-4, &GeneralRecord::serialNo),
    RecordFields::s16(-2, &GeneralRecord::faceNo),
    RecordFields::u8(17, &GeneralRecord::originRegion),
    RecordFields::u8(18, &GeneralRecord::location),
    RecordFields::u8(19, &GeneralRecord::carried19),
    RecordFields::u8(20, &GeneralRecord::carried20),
    RecordFields::s16(21, &GeneralRecord::posX),
    RecordFields::s16(23, &GeneralRecord::posY),
    RecordFields::s16(25, &GeneralRecord::grandfatherNo),
    RecordFields::s16(27, &GeneralRecord::fatherNo),
    RecordFields::u8(29, &GeneralRecord::carried29),
    RecordFields::u8(30, &GeneralRecord::carried30),
    RecordFields::u8(31, &GeneralRecord::grudgeCountry),
    RecordFields::s16(32, &GeneralRecord::birthYear),
    RecordFields::s16(34, &GeneralRecord::serviceYear),
    RecordFields::u8(36, &GeneralRecord::politics),
    RecordFields::u8(37, &GeneralRecord::combat),
    RecordFields::u8(38, &GeneralRecord::intellect),
    RecordFields::u8(39, &GeneralRecord::loyalty),
    RecordFields::u8(40, &GeneralRecord::merit),
    RecordFields::u8(41, &GeneralRecord::infantry),
    RecordFields::u8(42, &GeneralRecord::archery),
    RecordFields::u8(43, &GeneralRecord::cavalry),
    RecordFields::u8(44, &GeneralRecord::navy),
    RecordFields::u8(45, &GeneralRecord::skills1),
    RecordFields::u8(46, &GeneralRecord::skills2),
    RecordFields::u8(49, &GeneralRecord::traits1),
    RecordFields::u8(50, &GeneralRecord::traits2),
    RecordFields::pkOnly(RecordFields::u8(51, &GeneralRecord::carried51)),
    RecordFields::pkOnly(RecordFields::u8(52, &GeneralRecord::carried52)));
// clang-format on

// Reads all 500 records; the first unnamed general after general 0 becomes
// the placeholder record, made from the general before it.
void ReadGenerals(const FieldReader &reader, const EditionProfile &profile, GeneralArray &generals);
// Writes every general whose name is neither empty nor the placeholder text.
void StoreGenerals(FieldWriter &writer, const EditionProfile &profile,
                   const GeneralArray &generals);

// The year the page shows for a stored birth-year field (the field less its band).
int BirthYearShown(qint16 stored);
// The field committed from the page's year: the band of the model's current
// field is kept, so a year committed as it was read gives the stored field
// back. A year of 0, which no band above the lowest can hold, is stored
// without one.
qint16 BirthYearCommitted(qint16 modelField, int shownYear);
// Serial number of a placeholder made after a general with serial previous.
qint16 GeneralPlaceholderSerial(qint16 previous);

} // namespace vz4
