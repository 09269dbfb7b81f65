#pragma once

// Ranges that several tables' fields share, kept here once: the page's
// numeric fields take them, and so does the check of a change set.
namespace FieldRanges {

// A city's money, food and soldiers (unsigned 16-bit in the file).
inline constexpr int kAmountMax = 50000;
// A general's grandfather, father and face picture; a queen's father.
inline constexpr int kPersonNumberMax = 9999;

} // namespace FieldRanges
