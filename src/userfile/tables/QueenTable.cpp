/*
 * Loads and stores the queen table and converts the pregnancy byte to and from a boy and a girl
 * box. A load reads each record through the layout, keeps a second copy of its pregnancy byte,
 * then makes the placeholder. A commit builds the new byte from the loaded one, so edits in
 * between do not affect its family.
 */
#include "QueenTable.h"

#include "userfile/TableRegistry.h"

#include <algorithm>
#include <array>

namespace vz4 {

static_assert(FieldsApart(kQueenLayout, Edition::Plain) && FieldsApart(kQueenLayout, Edition::Pk));

namespace {
constexpr std::array<quint8, 10> kBoyValues = {0x26, 0x2A, 0x2E, 0x32, 0x36,
                                               0xA6, 0xAA, 0xAE, 0xB2, 0xB6};
constexpr std::array<quint8, 10> kGirlValues = {0x46, 0x4A, 0x4E, 0x52, 0x56,
                                                0xC6, 0xCA, 0xCE, 0xD2, 0xD6};
// Loaded bytes of the family without bit 7.
constexpr std::array<quint8, 11> kLowFamily = {0x02, 0x26, 0x2A, 0x2E, 0x32, 0x36,
                                               0x46, 0x4A, 0x4E, 0x52, 0x56};

template <std::size_t N> bool isOneOf(const std::array<quint8, N> &values, quint8 v)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}
} // namespace

void ReadQueens(const FieldReader &file, const EditionProfile &profile, QueenArray &queens)
{
    const LocalFieldReader reader(file);
    for (int i = 0; i < Layout::kQueenCount; ++i) {
        QueenRecord &q = queens[i];
        q.queenNo = quint8(i);
        ReadLayoutRecord<kQueenLayout>(reader, profile.recordPos(TableId::Queens, i),
                                       profile.edition, q);
        q.pregnancyLoaded = q.pregnancy;
    }
    // Runs after the loop because it derives values from the preceding record, which must already
    // be loaded.
    MakePlaceholder(queens, [](QueenRecord &q, const QueenRecord &previous) {
        q.queenNo = quint8(previous.queenNo + 1);
        q.serialNo = QueenPlaceholderSerial(previous.serialNo);
    });
}

void StoreQueens(FieldWriter &writer, const EditionProfile &profile, const QueenArray &queens)
{
    StoreLayoutTable<kQueenLayout>(writer, profile, TableId::Queens, queens);
}

quint8 QueenPlaceholderSerial(quint8 previous)
{
    // Without this test 255 + 1 would wrap to 0 in the quint8.
    return previous == 255 ? previous : quint8(previous + 1);
}

PregnancyBoxes PregnancyShown(quint8 value)
{
    return PregnancyBoxes{isOneOf(kBoyValues, value), isOneOf(kGirlValues, value)};
}

// Loaded 0x2A with the girl box gives 0x56; loaded 0xAA with no box gives 0x82. A byte not in
// kLowFamily, even one with bit 7 clear such as 0x00, gets bit 7 set.
quint8 PregnancyCommitted(quint8 loaded, PregnancyBoxes boxes)
{
    // The loaded byte decides the family (bit 7); a chosen child always gets
    // 5 in bits 2 to 4.
    const quint8 family = isOneOf(kLowFamily, loaded) ? 0x00 : 0x80;
    if (boxes.boy) {
        return family | 0x36;
    }
    if (boxes.girl) {
        return family | 0x56;
    }
    return family | 0x02;
}

} // namespace vz4
