#pragma once

#include "ByteFields.h"
#include "EditionProfile.h"
#include "NameField.h"
#include "TableLayout.h"

#include <QString>

#include <array>

// General record, offsets relative to the name field; the PK record spans
// -4..+52, the plain record -4..+50.
struct GeneralRecord
{
    qint16 serialNo = 0;      // -4
    qint16 faceNo = 0;        // -2
    QString name;             // +0, 16 bytes read (or the placeholder text)
    LoadedName loadedName;    // the name field's bytes as loaded
    qint16 generalNo = 0;     // the record's number; never written
    quint8 originRegion = 0;  // +17
    quint8 location = 0;      // +18
    quint8 carried19 = 0;     // +19
    quint8 carried20 = 0;     // +20
    qint16 posX = 0;          // +21
    qint16 posY = 0;          // +23
    qint16 grandfatherNo = 0; // +25
    qint16 fatherNo = 0;      // +27
    quint8 carried29 = 0;     // +29
    quint8 carried30 = 0;     // +30
    quint8 grudgeCountry = 0; // +31
    qint16 birthYear = 0;     // +32, year plus a band of 2048s
    qint16 serviceYear = 0;   // +34
    quint8 politics = 0;      // +36
    quint8 combat = 0;        // +37
    quint8 intellect = 0;     // +38
    quint8 loyalty = 0;       // +39
    quint8 merit = 0;         // +40
    quint8 infantry = 0;      // +41
    quint8 archery = 0;       // +42
    quint8 cavalry = 0;       // +43
    quint8 navy = 0;          // +44
    quint8 skills1 = 0;       // +45
    quint8 skills2 = 0;       // +46
    quint8 traits1 = 0;       // +49: duty, lifespan, rank
    quint8 traits2 = 0;       // +50: morality, son-in-law, tone, ambition
    quint8 carried51 = 0;     // +51, PK only
    quint8 carried52 = 0;     // +52, PK only
};
using GeneralArray = std::array<GeneralRecord, Layout::kGeneralCount>;

// Reads all 500 records; the first unnamed general after general 0 becomes
// the placeholder record, made from the general before it.
void ReadGenerals(const FieldReader &reader, const EditionProfile &profile, GeneralArray &generals);
// Writes every general whose name is neither empty nor the placeholder text.
void StoreGenerals(FieldWriter &writer, const EditionProfile &profile,
                   const GeneralArray &generals);

// The year the page shows for a stored birth-year field (the field less its band).
int BirthYearShown(qint16 stored);
// The field committed from the page's year: the band of the model's current
// field is kept, so a general that is only viewed keeps its stored field. A
// year of 0, which no band above the lowest can hold, is stored without one.
qint16 BirthYearCommitted(qint16 modelField, int shownYear);
// Serial number of a placeholder made after a general with serial previous.
qint16 GeneralPlaceholderSerial(qint16 previous);
