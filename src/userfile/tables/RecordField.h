#pragma once

#include "userfile/Edition.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace vz4 {

// How a field's value is held in the file: its width and sign.
enum class FieldType : quint8 {
    U8,  // unsigned 8-bit
    S16, // signed 16-bit, low byte first
    U16, // unsigned 16-bit, low byte first
};

constexpr int FieldTypeWidth(FieldType type)
{
    return type == FieldType::U8 ? 1 : 2;
}

// The offset of a field that one edition's record does not have.
inline constexpr int kNotInEdition = std::numeric_limits<int>::min();

// One field of a record type, or count fields of one type laid end to end
// (a run, held in a std::array member from its first element): where it lies
// in each edition, relative to the record's position, how it is held, and
// the record member that holds it. Read-only fields are read and never
// written. Built by the functions of namespace RecordFields, which check the
// member's type against the field's.
template <typename Record, typename Member> struct RecordField
{
    FieldType type = FieldType::U8;
    int plainPos = kNotInEdition;
    int pkPos = kNotInEdition;
    Member Record::*member = nullptr;
    int count = 1;
    bool written = true;

    constexpr int pos(Edition e) const { return e == Edition::Pk ? pkPos : plainPos; }
    constexpr bool isIn(Edition e) const { return pos(e) != kNotInEdition; }
    constexpr bool isRun() const { return !std::is_arithmetic_v<Member>; }
    // Bytes from pos that the field covers.
    constexpr int size() const { return count * FieldTypeWidth(type); }
};

namespace RecordFields {

namespace detail {
template <typename T> struct RunOf
{
    using Element = void;
    static constexpr std::size_t kSize = 0;
};
template <typename T, std::size_t N> struct RunOf<std::array<T, N>>
{
    using Element = T;
    static constexpr std::size_t kSize = N;
};

// The model types that hold a field of the type; an unsigned 16-bit field
// may be held in a wider signed member, of which a store writes the low 16 bits.
template <typename Member> consteval bool holds(FieldType type)
{
    switch (type) {
    case FieldType::U8:
        return std::is_same_v<Member, quint8>;
    case FieldType::S16:
        return std::is_same_v<Member, qint16>;
    case FieldType::U16:
        return std::is_same_v<Member, quint16> || std::is_same_v<Member, qint32>;
    }
    return false;
}

template <typename Record, typename Member>
consteval RecordField<Record, Member> single(FieldType type, int plainPos, int pkPos,
                                             Member Record::*member)
{
    static_assert(std::is_arithmetic_v<Member>, "a single field is held in a number");
    if (!holds<Member>(type)) {
        throw "the member's type does not hold the field's type";
    }
    return {type, plainPos, pkPos, member, 1, true};
}

template <typename Record, typename Member>
consteval RecordField<Record, Member> run(FieldType type, int pos, int count,
                                          Member Record::*member)
{
    using Element = typename RunOf<Member>::Element;
    static_assert(!std::is_void_v<Element>, "a run is held in a std::array");
    if (!holds<Element>(type)) {
        throw "the array's element type does not hold the field's type";
    }
    if (count <= 0 || std::size_t(count) > RunOf<Member>::kSize) {
        throw "a run needs at least one field and no more than its array holds";
    }
    return {type, pos, pos, member, count, true};
}
} // namespace detail

// A field at the same offset in both editions.
template <typename Record, typename Member>
consteval RecordField<Record, Member> u8(int pos, Member Record::*member)
{
    return detail::single(FieldType::U8, pos, pos, member);
}
template <typename Record, typename Member>
consteval RecordField<Record, Member> s16(int pos, Member Record::*member)
{
    return detail::single(FieldType::S16, pos, pos, member);
}
template <typename Record, typename Member>
consteval RecordField<Record, Member> u16(int pos, Member Record::*member)
{
    return detail::single(FieldType::U16, pos, pos, member);
}

// A field whose offset differs between the editions.
template <typename Record, typename Member>
consteval RecordField<Record, Member> u8(int plainPos, int pkPos, Member Record::*member)
{
    return detail::single(FieldType::U8, plainPos, pkPos, member);
}

// count fields from pos, each right behind the one before.
template <typename Record, typename Member>
consteval RecordField<Record, Member> u8Run(int pos, int count, Member Record::*member)
{
    return detail::run(FieldType::U8, pos, count, member);
}
template <typename Record, typename Member>
consteval RecordField<Record, Member> s16Run(int pos, int count, Member Record::*member)
{
    return detail::run(FieldType::S16, pos, count, member);
}

// The field, present in the PK record only.
template <typename Record, typename Member>
consteval RecordField<Record, Member> pkOnly(RecordField<Record, Member> field)
{
    field.plainPos = kNotInEdition;
    return field;
}

// The field, read and never written.
template <typename Record, typename Member>
consteval RecordField<Record, Member> readOnly(RecordField<Record, Member> field)
{
    field.written = false;
    return field;
}

} // namespace RecordFields

} // namespace vz4
