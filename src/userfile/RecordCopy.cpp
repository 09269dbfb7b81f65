#include "RecordCopy.h"

namespace {

template <typename Array> void copyAt(const Array &from, Array &to, int record)
{
    if (record >= 0 && size_t(record) < from.size()) {
        to[size_t(record)] = from[size_t(record)];
    }
}

} // namespace

void CopyRecord(WriteTarget target, int record, const ScenarioModel &from, ScenarioModel &to)
{
    switch (target) {
    case WriteTarget::Cities:
        copyAt(from.cities, to.cities, record);
        break;
    case WriteTarget::Generals:
        copyAt(from.generals, to.generals, record);
        break;
    case WriteTarget::Queens:
        copyAt(from.queens, to.queens, record);
        break;
    case WriteTarget::PlayCountries:
        to.playCountries = from.playCountries;
        break;
    case WriteTarget::PlayDate:
        to.playDate = from.playDate;
        break;
    case WriteTarget::Countries:
        copyAt(from.countries, to.countries, record);
        break;
    case WriteTarget::Regions:
        copyAt(from.regions, to.regions, record);
        break;
    case WriteTarget::TroopTypes:
        copyAt(from.troopTypes, to.troopTypes, record);
        break;
    case WriteTarget::Standby:
        copyAt(from.standby, to.standby, record);
        break;
    }
}
