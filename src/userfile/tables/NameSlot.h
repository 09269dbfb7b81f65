#pragma once

#include "userfile/Edition.h"
#include "userfile/NameField.h"

#include <QString>

namespace vz4 {

// The name field of a record type, at the record's position: the bytes a load
// reads, the room a store may fill (the name and its terminator, less where
// the record is no longer than the name), and the record members that hold
// the name and its bytes as loaded. A width of 0 means the record has no name.
template <typename Record> struct NameSlot
{
    int width = 0;
    int plainRoom = 0;
    int pkRoom = 0;
    QString Record::*text = nullptr;
    LoadedName Record::*loaded = nullptr;

    constexpr bool exists() const { return width > 0; }
    constexpr int room(Edition e) const { return e == Edition::Pk ? pkRoom : plainRoom; }
};

namespace RecordFields {

// A name whose room differs between the editions.
template <typename Record>
consteval NameSlot<Record> name(int width, int plainRoom, int pkRoom, QString Record::*text,
                                LoadedName Record::*loaded)
{
    if (plainRoom < 1 || pkRoom < 1 || plainRoom > width + 1 || pkRoom > width + 1) {
        throw "a name's room holds at least one byte and at most the name and its terminator";
    }
    if (width < 1 || width > LoadedName::kCapacity) {
        throw "a name is kept as loaded in at most LoadedName::kCapacity bytes";
    }
    return {width, plainRoom, pkRoom, text, loaded};
}

// A name of width bytes with room for its terminator in both editions.
template <typename Record>
consteval NameSlot<Record> name(int width, QString Record::*text, LoadedName Record::*loaded)
{
    return name(width, width + 1, width + 1, text, loaded);
}

} // namespace RecordFields

} // namespace vz4
