#pragma once

#include <QtGlobal>

#include <array>
#include <bitset>

namespace vz4 {

// The write targets, numbered as the check boxes ckWrite(0..8). The registry
// of the model's parts (TableRegistry.h) gives each the part it stores.
enum class WriteTarget {
    Cities = 0,
    Generals = 1,
    Queens = 2,
    PlayCountries = 3,
    PlayDate = 4,
    Countries = 5,
    Regions = 6,
    TroopTypes = 7,
    Standby = 8,
};
inline constexpr int kWriteTargetCount = 9;

class WriteTargets
{
public:
    WriteTargets() = default;
    static WriteTargets all()
    {
        WriteTargets t;
        t.m_bits.set();
        return t;
    }

    void set(WriteTarget t, bool on = true) { m_bits.set(static_cast<size_t>(t), on); }
    bool has(WriteTarget t) const { return m_bits.test(static_cast<size_t>(t)); }
    bool none() const { return m_bits.none(); }
    bool operator==(const WriteTargets &) const = default;

private:
    std::bitset<kWriteTargetCount> m_bits;
};

// Model to file: 4, 6, 7, 5, 1, 8, 3, 2, 0.
inline constexpr std::array<WriteTarget, kWriteTargetCount> kStoreOrder = {
    WriteTarget::PlayDate,      WriteTarget::Regions,  WriteTarget::TroopTypes,
    WriteTarget::Countries,     WriteTarget::Generals, WriteTarget::Standby,
    WriteTarget::PlayCountries, WriteTarget::Queens,   WriteTarget::Cities};

} // namespace vz4
