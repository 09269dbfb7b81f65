#include "FieldRules.h"

#include "userfile/ScenarioModel.h"

#include <tuple>

namespace vz4 {

namespace {

template <typename Array> constexpr int sizeOf()
{
    return int(std::tuple_size_v<Array>);
}

// An array of fields has no more elements than the record holds.
static_assert(RuleOf(FieldId::CountryItem).count <= 8 * sizeOf<decltype(CountryRecord::items)>());
static_assert(RuleOf(FieldId::CountryOwnedCity).count ==
              sizeOf<decltype(CountryRecord::ownedCities)>());
static_assert(RuleOf(FieldId::CityCultureLevel).count ==
              sizeOf<decltype(CityRecord::cultureLevel)>());
static_assert(RuleOf(FieldId::CityRecruitable).count <=
              8 * sizeOf<decltype(CityRecord::recruitable)>());
static_assert(RuleOf(FieldId::CityMemberGeneral).count <=
              sizeOf<decltype(CityRecord::memberGeneral)>());
static_assert(RuleOf(FieldId::PlayCountry).count == sizeOf<decltype(PlayCountrySlots::codes)>());

bool isNamedCountry(const ScenarioModel &m, qint64 code)
{
    return code >= 0 && code < Layout::kCountryCount && !m.countries[size_t(code)].name.isEmpty();
}

} // namespace

bool IsAllowedValue(FieldId id, const ScenarioModel &model, qint64 value)
{
    const FieldRule &r = RuleOf(id);
    switch (r.list) {
    case CodeList::Range:
        return value >= r.min && value <= r.max;
    case CodeList::NamedCountries:
        // The owner lists of the city page: countries with a name, as loaded.
        return isNamedCountry(model, value);
    case CodeList::NamedCitiesOrNone:
        // The location list of the general page: cities with a name, and 80 "不明".
        return value == r.noneCode || (value >= 0 && value < Layout::kCityCount &&
                                       !model.cities[size_t(value)].name.isEmpty());
    case CodeList::NoneOrNamedCountries:
        return value == r.noneCode || isNamedCountry(model, value);
    }
    return false;
}

quint8 CityScaleForDefence(int defence)
{
    const int v = defence > 0 ? defence / 100 : 0;
    return quint8(v == 0 ? 1 : qMin(v, 255));
}

} // namespace vz4
