#include "TableCatalogue.h"

#include "NameField.h"

#include <QStringList>

#include <type_traits>

namespace {

using Get = std::function<FieldValue(const ScenarioModel &, int)>;
using Set = std::function<void(ScenarioModel &, int, const FieldValue &)>;

// Readers and writers of one member of one record array of the model.
template <auto Records, auto Member> Get getMember()
{
    return [](const ScenarioModel &m, int r) {
        return FieldValue::of(qint64((m.*Records)[r].*Member));
    };
}
template <auto Records, auto Member> Set setMember()
{
    return [](ScenarioModel &m, int r, const FieldValue &v) {
        auto &field = (m.*Records)[r].*Member;
        field = std::remove_reference_t<decltype(field)>(v.number);
    };
}
// Element k of an array member.
template <auto Records, auto Member> Get getElement(int k)
{
    return [k](const ScenarioModel &m, int r) {
        return FieldValue::of(qint64(((m.*Records)[r].*Member)[k]));
    };
}
template <auto Records, auto Member> Set setElement(int k)
{
    return [k](ScenarioModel &m, int r, const FieldValue &v) {
        auto &field = ((m.*Records)[r].*Member)[k];
        field = std::remove_reference_t<decltype(field)>(v.number);
    };
}
// Bits [shift, shift + width) of a one-byte member.
template <auto Records, auto Member> Get getBits(int shift, int width)
{
    return [shift, width](const ScenarioModel &m, int r) {
        const int byte = (m.*Records)[r].*Member;
        return FieldValue::of((byte >> shift) & ((1 << width) - 1));
    };
}
template <auto Records, auto Member> Set setBits(int shift, int width)
{
    return [shift, width](ScenarioModel &m, int r, const FieldValue &v) {
        quint8 &byte = (m.*Records)[r].*Member;
        const int mask = ((1 << width) - 1) << shift;
        byte = quint8((byte & ~mask) | ((int(v.number) << shift) & mask));
    };
}

CatalogueField numberField(const QString &key, const char *control, qint64 min, qint64 max, Get get,
                           Set set)
{
    CatalogueField f;
    f.key = key;
    f.kind = FieldKind::Number;
    f.min = min;
    f.max = max;
    f.control = QString::fromLatin1(control);
    f.get = std::move(get);
    f.set = std::move(set);
    return f;
}

CatalogueField codeField(const QString &key, qint64 min, qint64 max, Get get, Set set)
{
    CatalogueField f;
    f.key = key;
    f.kind = FieldKind::Code;
    f.min = min;
    f.max = max;
    f.get = std::move(get);
    f.set = std::move(set);
    return f;
}

CatalogueField flagField(const QString &key, Get get, Set set)
{
    CatalogueField f = codeField(key, 0, 1, std::move(get), std::move(set));
    f.kind = FieldKind::Flag;
    return f;
}

CatalogueField fixedField(const QString &key, Get get)
{
    CatalogueField f;
    f.key = key;
    f.kind = FieldKind::Fixed;
    f.get = std::move(get);
    return f;
}

CatalogueField recordNumber()
{
    return fixedField(QStringLiteral("no"),
                      [](const ScenarioModel &, int r) { return FieldValue::of(qint64(r)); });
}

template <auto Records> CatalogueField nameField()
{
    CatalogueField f;
    f.key = QStringLiteral("name");
    f.kind = FieldKind::Name;
    f.get = [](const ScenarioModel &m, int r) { return FieldValue::of((m.*Records)[r].name); };
    f.set = [](ScenarioModel &m, int r, const FieldValue &v) { (m.*Records)[r].name = v.text; };
    return f;
}

QString indexed(const char *key, int k)
{
    return QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(k);
}

// The owner lists of the city page and the play-country lists: countries
// with a name, as loaded.
bool isNamedCountry(const ScenarioModel &m, qint64 code)
{
    return code >= 0 && code < Layout::kCountryCount && !m.countries[code].name.isEmpty();
}

// The location list of the general page: cities with a name, and 80 "不明".
bool isLocation(const ScenarioModel &m, qint64 code)
{
    return code == Layout::kCityCount ||
           (code >= 0 && code < Layout::kCityCount && !m.cities[code].name.isEmpty());
}

CatalogueField listField(const QString &key, bool (*allowed)(const ScenarioModel &, qint64),
                         CodeList list, Get get, Set set)
{
    CatalogueField f = codeField(key, 0, 0, std::move(get), std::move(set));
    f.allowed = allowed;
    f.codeList = list;
    return f;
}

// ---------------------------------------------------------------------------

CatalogueTable regions()
{
    CatalogueTable t;
    t.key = QStringLiteral("regions");
    t.table = TableId::Regions;
    t.target = WriteTarget::Regions;
    t.nameLimit = t.nameLimitPk = NameLimit::kRegion;
    t.emptyNameAllowed = true;
    t.records = [](Edition) { return Layout::kRegionCount; };
    t.listed = [](const ScenarioModel &, int) { return true; };
    constexpr auto R = &ScenarioModel::regions;
    t.plainFields = {recordNumber(), nameField<R>(),
                     codeField(QStringLiteral("cultureSphere"), 0, 7,
                               getMember<R, &RegionRecord::cultureSphere>(),
                               setMember<R, &RegionRecord::cultureSphere>())};
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable itemNames()
{
    CatalogueTable t;
    t.key = QStringLiteral("itemNames");
    t.table = TableId::ItemNames;
    t.records = [](Edition) { return Layout::kItemNameCount; };
    t.listed = [](const ScenarioModel &, int) { return true; };
    t.plainFields = {recordNumber(),
                     fixedField(QStringLiteral("name"), [](const ScenarioModel &m, int r) {
                         return FieldValue::of(m.itemNames[r]);
                     })};
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable troopTypes()
{
    CatalogueTable t;
    t.key = QStringLiteral("troopTypes");
    t.table = TableId::TroopTypes;
    t.target = WriteTarget::TroopTypes;
    t.nameLimit = NameLimit::kTroopTypePlain;
    t.nameLimitPk = NameLimit::kTroopTypePk;
    t.emptyNameAllowed = true;
    t.records = [](Edition e) { return Layout::troopTypeCount(e); };
    t.listed = [](const ScenarioModel &, int) { return true; };
    constexpr auto T = &ScenarioModel::troopTypes;
    using Rec = TroopTypeRecord;
    t.plainFields = {
        recordNumber(),
        nameField<T>(),
        codeField(QStringLiteral("category"), 0, 7, getMember<T, &Rec::category>(),
                  setMember<T, &Rec::category>()),
        numberField(QStringLiteral("attack"), "uctHeikaKougeki", 1, 255,
                    getMember<T, &Rec::attack>(), setMember<T, &Rec::attack>()),
        numberField(QStringLiteral("formationCost"), "uctHeikaHenseiM", 1, 255,
                    getMember<T, &Rec::formationCost>(), setMember<T, &Rec::formationCost>()),
        numberField(QStringLiteral("movement"), "uctHeikaMove", 1, 16,
                    getMember<T, &Rec::movement>(), setMember<T, &Rec::movement>()),
        numberField(QStringLiteral("attackCount"), "uctHeikaKougekiCnt", 1, 2,
                    getMember<T, &Rec::attackCount>(), setMember<T, &Rec::attackCount>()),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable countries()
{
    CatalogueTable t;
    t.key = QStringLiteral("countries");
    t.table = TableId::Countries;
    t.target = WriteTarget::Countries;
    t.nameLimit = t.nameLimitPk = NameLimit::kCountry;
    t.emptyNameAllowed = true;
    t.records = [](Edition) { return Layout::kCountryCount; };
    t.listed = [](const ScenarioModel &m, int r) { return !m.countries[r].name.isEmpty(); };
    constexpr auto C = &ScenarioModel::countries;
    using Rec = CountryRecord;
    QList<CatalogueField> f = {recordNumber(), nameField<C>(),
                               numberField(QStringLiteral("kingNo"), "uctKokuou", 0, 499,
                                           getMember<C, &Rec::kingNo>(),
                                           setMember<C, &Rec::kingNo>())};
    // Culture item i is bit i mod 8 of items byte i div 8.
    for (int i = 0; i < Layout::kItemNameCount; ++i) {
        f.append(flagField(
            indexed("item", i),
            [i](const ScenarioModel &m, int r) {
                return FieldValue::of((m.countries[r].items[i / 8] >> (i % 8)) & 1);
            },
            [i](ScenarioModel &m, int r, const FieldValue &v) {
                quint8 &byte = m.countries[r].items[i / 8];
                const quint8 bit = quint8(1u << (i % 8));
                byte = v.number ? quint8(byte | bit) : quint8(byte & ~bit);
            }));
    }
    for (int j = 0; j < int(CountryRecord{}.ownedCities.size()); ++j) {
        f.append(numberField(indexed("ownedCity", j), "uctHoyuCity", 0, 80,
                             getElement<C, &Rec::ownedCities>(j),
                             setElement<C, &Rec::ownedCities>(j)));
    }
    t.plainFields = t.pkFields = f;
    return t;
}

QList<CatalogueField> cityFields(Edition edition)
{
    constexpr auto C = &ScenarioModel::cities;
    using Rec = CityRecord;
    // The scale shown beside the defence follows it on every change.
    Set setDefence = [](ScenarioModel &m, int r, const FieldValue &v) {
        m.cities[r].defence = qint16(v.number);
        m.cities[r].scale = CityScaleForDefence(int(v.number));
    };
    QList<CatalogueField> f = {
        recordNumber(),
        nameField<C>(),
        listField(QStringLiteral("ownerCountry"), isNamedCountry, CodeList::NamedCountries,
                  getMember<C, &Rec::ownerCountry>(), setMember<C, &Rec::ownerCountry>()),
        fixedField(QStringLiteral("scale"), getMember<C, &Rec::scale>()),
        numberField(QStringLiteral("defence"), "uctBougyodo", 0, 800, getMember<C, &Rec::defence>(),
                    setDefence),
        numberField(QStringLiteral("money"), "uctMoney", 0, 50000, getMember<C, &Rec::money>(),
                    setMember<C, &Rec::money>()),
        numberField(QStringLiteral("food"), "uctFood", 0, 50000, getMember<C, &Rec::food>(),
                    setMember<C, &Rec::food>()),
        numberField(QStringLiteral("soldiers"), "uctHeiryoku", 0, 50000,
                    getMember<C, &Rec::soldiers>(), setMember<C, &Rec::soldiers>()),
        fixedField(QStringLiteral("posX"), getMember<C, &Rec::posX>()),
        fixedField(QStringLiteral("posY"), getMember<C, &Rec::posY>()),
        codeField(QStringLiteral("cultureSphere"), 0, 6, getMember<C, &Rec::cultureSphere>(),
                  setMember<C, &Rec::cultureSphere>()),
    };
    for (int k = 0; k < int(Rec{}.cultureLevel.size()); ++k) {
        f.append(numberField(indexed("cultureLevel", k), "uctBunkado", 0, 200,
                             getElement<C, &Rec::cultureLevel>(k),
                             setElement<C, &Rec::cultureLevel>(k)));
    }
    // Troop type t is bit t mod 8 of recruitable byte t div 8. The plain
    // edition has no troop type 23; its bit is kept as read.
    for (int t = 0; t < Layout::troopTypeCount(edition); ++t) {
        f.append(flagField(
            indexed("recruitable", t),
            [t](const ScenarioModel &m, int r) {
                return FieldValue::of((m.cities[r].recruitable[t / 8] >> (t % 8)) & 1);
            },
            [t](ScenarioModel &m, int r, const FieldValue &v) {
                quint8 &byte = m.cities[r].recruitable[t / 8];
                const quint8 bit = quint8(1u << (t % 8));
                byte = v.number ? quint8(byte | bit) : quint8(byte & ~bit);
            }));
    }
    for (int j = 0; j < CityLayout::kMemberSlots; ++j) {
        f.append(numberField(indexed("memberGeneral", j), "uctSyozokuBNo", 0, 500,
                             getElement<C, &Rec::memberGeneral>(j),
                             setElement<C, &Rec::memberGeneral>(j)));
    }
    return f;
}

CatalogueTable cities()
{
    CatalogueTable t;
    t.key = QStringLiteral("cities");
    t.table = TableId::Cities;
    t.target = WriteTarget::Cities;
    t.nameLimit = t.nameLimitPk = NameLimit::kCity;
    t.records = [](Edition) { return Layout::kCityCount; };
    t.listed = [](const ScenarioModel &m, int r) { return !m.cities[r].name.isEmpty(); };
    t.plainFields = cityFields(Edition::Plain);
    t.pkFields = cityFields(Edition::Pk);
    return t;
}

CatalogueTable generals()
{
    CatalogueTable t;
    t.key = QStringLiteral("generals");
    t.table = TableId::Generals;
    t.target = WriteTarget::Generals;
    t.nameLimit = t.nameLimitPk = NameLimit::kGeneral;
    t.hasPlaceholder = true;
    t.records = [](Edition) { return Layout::kGeneralCount; };
    // Named generals and the placeholder, whose name is its placeholder text.
    t.listed = [](const ScenarioModel &m, int r) { return !m.generals[r].name.isEmpty(); };
    constexpr auto G = &ScenarioModel::generals;
    using Rec = GeneralRecord;
    QList<CatalogueField> f = {
        recordNumber(),
        nameField<G>(),
        numberField(QStringLiteral("faceNo"), "uctManKaoCG", 0, 9999, getMember<G, &Rec::faceNo>(),
                    setMember<G, &Rec::faceNo>()),
        codeField(QStringLiteral("originRegion"), 0, Layout::kRegionCount - 1,
                  getMember<G, &Rec::originRegion>(), setMember<G, &Rec::originRegion>()),
        listField(QStringLiteral("location"), isLocation, CodeList::NamedCitiesOrNone,
                  getMember<G, &Rec::location>(), setMember<G, &Rec::location>()),
        numberField(QStringLiteral("posX"), "uctManXZahyo", 0, 32767, getMember<G, &Rec::posX>(),
                    setMember<G, &Rec::posX>()),
        numberField(QStringLiteral("posY"), "uctManYZahyo", 0, 32767, getMember<G, &Rec::posY>(),
                    setMember<G, &Rec::posY>()),
        numberField(QStringLiteral("grandfatherNo"), "uctSofu", 0, 9999,
                    getMember<G, &Rec::grandfatherNo>(), setMember<G, &Rec::grandfatherNo>()),
        numberField(QStringLiteral("fatherNo"), "uctChichi", 0, 9999,
                    getMember<G, &Rec::fatherNo>(), setMember<G, &Rec::fatherNo>()),
        numberField(QStringLiteral("grudgeCountry"), "uctUrami", 0, 80,
                    getMember<G, &Rec::grudgeCountry>(), setMember<G, &Rec::grudgeCountry>()),
        // The year the page shows; a new year keeps the band the field carries.
        numberField(
            QStringLiteral("birthYear"), "uctSeinen", 0, 1500,
            [](const ScenarioModel &m, int r) {
                return FieldValue::of(BirthYearShown(m.generals[r].birthYear));
            },
            [](ScenarioModel &m, int r, const FieldValue &v) {
                qint16 &field = m.generals[r].birthYear;
                field = BirthYearCommitted(field, int(v.number));
            }),
        numberField(QStringLiteral("serviceYear"), "uctShikannen", 0, 1500,
                    getMember<G, &Rec::serviceYear>(), setMember<G, &Rec::serviceYear>()),
        numberField(QStringLiteral("politics"), "uctSeizi", 0, 255, getMember<G, &Rec::politics>(),
                    setMember<G, &Rec::politics>()),
        numberField(QStringLiteral("combat"), "uctSentou", 0, 255, getMember<G, &Rec::combat>(),
                    setMember<G, &Rec::combat>()),
        numberField(QStringLiteral("intellect"), "uctChibou", 0, 255,
                    getMember<G, &Rec::intellect>(), setMember<G, &Rec::intellect>()),
        numberField(QStringLiteral("loyalty"), "uctChusei", 0, 100, getMember<G, &Rec::loyalty>(),
                    setMember<G, &Rec::loyalty>()),
        numberField(QStringLiteral("merit"), "uctKunkou", 0, 255, getMember<G, &Rec::merit>(),
                    setMember<G, &Rec::merit>()),
        numberField(QStringLiteral("infantry"), "uctHohei", 0, 5, getMember<G, &Rec::infantry>(),
                    setMember<G, &Rec::infantry>()),
        numberField(QStringLiteral("archery"), "uctKyuhei", 0, 5, getMember<G, &Rec::archery>(),
                    setMember<G, &Rec::archery>()),
        numberField(QStringLiteral("cavalry"), "uctKiba", 0, 5, getMember<G, &Rec::cavalry>(),
                    setMember<G, &Rec::cavalry>()),
        numberField(QStringLiteral("navy"), "uctSuigun", 0, 5, getMember<G, &Rec::navy>(),
                    setMember<G, &Rec::navy>()),
    };
    // Skills 0 to 7 are the bits of skills1, skills 8 to 11 bits 0 to 3 of skills2.
    for (int k = 0; k < 8; ++k) {
        f.append(flagField(indexed("skill", k), getBits<G, &Rec::skills1>(k, 1),
                           setBits<G, &Rec::skills1>(k, 1)));
    }
    for (int k = 0; k < 4; ++k) {
        f.append(flagField(indexed("skill", 8 + k), getBits<G, &Rec::skills2>(k, 1),
                           setBits<G, &Rec::skills2>(k, 1)));
    }
    // The parts of the two packed trait bytes that the page shows; morality
    // and tone sit in hidden combo boxes and pass through unchanged.
    f.append(flagField(QStringLiteral("duty"), getBits<G, &Rec::traits1>(7, 1),
                       setBits<G, &Rec::traits1>(7, 1)));
    f.append(codeField(QStringLiteral("lifespan"), 0, 15, getBits<G, &Rec::traits1>(3, 4),
                       setBits<G, &Rec::traits1>(3, 4)));
    f.append(codeField(QStringLiteral("rank"), 0, 5, getBits<G, &Rec::traits1>(0, 3),
                       setBits<G, &Rec::traits1>(0, 3)));
    f.append(flagField(QStringLiteral("sonInLaw"), getBits<G, &Rec::traits2>(5, 1),
                       setBits<G, &Rec::traits2>(5, 1)));
    f.append(codeField(QStringLiteral("ambition"), 0, 3, getBits<G, &Rec::traits2>(0, 2),
                       setBits<G, &Rec::traits2>(0, 2)));
    t.plainFields = t.pkFields = f;
    return t;
}

CatalogueTable standby()
{
    CatalogueTable t;
    t.key = QStringLiteral("standby");
    t.table = TableId::Standby;
    t.target = WriteTarget::Standby;
    t.records = [](Edition) { return Layout::kStandbyCount; };
    t.listed = [](const ScenarioModel &m, int r) {
        const int g = m.standby[r].generalNo;
        return g >= 0 && g < Layout::kGeneralCount;
    };
    constexpr auto S = &ScenarioModel::standby;
    using Rec = StandbyRecord;
    t.plainFields = {
        recordNumber(),
        fixedField(QStringLiteral("generalNo"), getMember<S, &Rec::generalNo>()),
        fixedField(QStringLiteral("generalName"),
                   [](const ScenarioModel &m, int r) {
                       const int g = m.standby[r].generalNo;
                       return FieldValue::of(
                           g >= 0 && g < Layout::kGeneralCount ? m.generals[g].name : QString());
                   }),
        numberField(QStringLiteral("appearanceYear"), "uctTaikiBTouzyouNen", 0, 1500,
                    getMember<S, &Rec::appearanceYear>(), setMember<S, &Rec::appearanceYear>()),
        numberField(QStringLiteral("appearanceCity"), "uctTaikiBCityNo", 0, 80,
                    getMember<S, &Rec::appearanceCity>(), setMember<S, &Rec::appearanceCity>()),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable queens()
{
    CatalogueTable t;
    t.key = QStringLiteral("queens");
    t.table = TableId::Queens;
    t.target = WriteTarget::Queens;
    t.nameLimit = t.nameLimitPk = NameLimit::kQueen;
    t.hasPlaceholder = true;
    t.records = [](Edition) { return Layout::kQueenCount; };
    t.listed = [](const ScenarioModel &m, int r) { return !m.queens[r].name.isEmpty(); };
    constexpr auto Q = &ScenarioModel::queens;
    using Rec = QueenRecord;
    // 0 no child, 1 a boy ("男の子"), 2 a girl ("女の子"); the byte is made
    // anew from the loaded byte's family as the page's commit makes it.
    Get getChild = [](const ScenarioModel &m, int r) {
        const PregnancyBoxes boxes = PregnancyShown(m.queens[r].pregnancy);
        return FieldValue::of(boxes.boy ? 1 : boxes.girl ? 2 : 0);
    };
    Set setChild = [](ScenarioModel &m, int r, const FieldValue &v) {
        QueenRecord &q = m.queens[r];
        q.pregnancy =
            PregnancyCommitted(q.pregnancyLoaded, PregnancyBoxes{v.number == 1, v.number == 2});
    };
    t.plainFields = {
        recordNumber(),
        nameField<Q>(),
        numberField(QStringLiteral("faceNo"), "uctKaoCG", 0, 255, getMember<Q, &Rec::faceNo>(),
                    setMember<Q, &Rec::faceNo>()),
        codeField(QStringLiteral("originRegion"), 0, Layout::kRegionCount - 1,
                  getMember<Q, &Rec::originRegion>(), setMember<Q, &Rec::originRegion>()),
        numberField(QStringLiteral("husbandNo"), "uctOttoManNo", 0, 499,
                    getMember<Q, &Rec::husbandNo>(), setMember<Q, &Rec::husbandNo>()),
        numberField(QStringLiteral("fatherNo"), "uctChichiNo", 0, 9999,
                    getMember<Q, &Rec::fatherNo>(), setMember<Q, &Rec::fatherNo>()),
        codeField(QStringLiteral("cultureTrend"), 0, 9, getMember<Q, &Rec::cultureTrend>(),
                  setMember<Q, &Rec::cultureTrend>()),
        numberField(QStringLiteral("marriageYear"), "uctKettkonnen", 0, 1500,
                    getMember<Q, &Rec::marriageYear>(), setMember<Q, &Rec::marriageYear>()),
        codeField(QStringLiteral("child"), 0, 2, getChild, setChild),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable playDate()
{
    CatalogueTable t;
    t.key = QStringLiteral("playDate");
    t.target = WriteTarget::PlayDate;
    t.records = [](Edition) { return 1; };
    t.listed = [](const ScenarioModel &, int) { return true; };
    t.plainFields = {
        recordNumber(),
        numberField(
            QStringLiteral("year"), "uctYYYY", 0, 1500,
            [](const ScenarioModel &m, int) { return FieldValue::of(m.playDate.year); },
            [](ScenarioModel &m, int, const FieldValue &v) { m.playDate.year = qint16(v.number); }),
        codeField(
            QStringLiteral("season"), 0, 5,
            [](const ScenarioModel &m, int) { return FieldValue::of(m.playDate.season); },
            [](ScenarioModel &m, int, const FieldValue &v) {
                m.playDate.season = quint8(v.number);
            }),
    };
    t.pkFields = t.plainFields;
    return t;
}

bool isPlayCountry(const ScenarioModel &m, qint64 code)
{
    return code == Layout::kCountryCount || isNamedCountry(m, code);
}

CatalogueTable playCountries()
{
    CatalogueTable t;
    t.key = QStringLiteral("playCountries");
    t.target = WriteTarget::PlayCountries;
    t.records = [](Edition) { return 1; };
    t.listed = [](const ScenarioModel &, int) { return true; };
    t.plainFields = {recordNumber()};
    for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
        t.plainFields.append(listField(
            indexed("country", j), isPlayCountry, CodeList::NoneOrNamedCountries,
            [j](const ScenarioModel &m, int) { return FieldValue::of(m.playCountries[j]); },
            [j](ScenarioModel &m, int, const FieldValue &v) {
                m.playCountries[j] = quint8(v.number);
            }));
    }
    t.pkFields = t.plainFields;
    return t;
}

} // namespace

const CatalogueField *CatalogueTable::field(Edition e, QStringView key) const
{
    for (const CatalogueField &f : fields(e)) {
        if (f.key == key) {
            return &f;
        }
    }
    return nullptr;
}

const QList<CatalogueTable> &CatalogueTables()
{
    static const QList<CatalogueTable> tables = {
        regions(),  itemNames(), troopTypes(), countries(), cities(),
        generals(), standby(),   queens(),     playDate(),  playCountries()};
    return tables;
}

const CatalogueTable *FindCatalogueTable(QStringView key)
{
    for (const CatalogueTable &t : CatalogueTables()) {
        if (t.key == key) {
            return &t;
        }
    }
    return nullptr;
}

QString CatalogueTableKeys()
{
    QStringList keys;
    for (const CatalogueTable &t : CatalogueTables()) {
        keys.append(t.key);
    }
    return keys.join(QStringLiteral(", "));
}

quint8 CityScaleForDefence(int defence)
{
    const int v = defence > 0 ? defence / 100 : 0;
    return quint8(v == 0 ? 1 : qMin(v, 255));
}
