#include "FieldRules.h"

#include "ScenarioModel.h"

namespace {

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
