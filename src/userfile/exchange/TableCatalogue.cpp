#include "TableCatalogue.h"

#include "FieldCaptions.h"
#include "FieldRanges.h"
#include "NameField.h"
#include "TableRegistry.h"

#include <QStringList>

#include <type_traits>

namespace {

using Get = std::function<FieldValue(const ScenarioModel &, int)>;
using Set = std::function<void(ScenarioModel &, int, const FieldValue &)>;

// How one field reads its value from the model and stores a new one.
struct Access
{
    Get get;
    Set set;
};

// One member of one record array of the model.
template <auto Records, auto Member> Access member()
{
    return {[](const ScenarioModel &m, int r) {
                return FieldValue::of(qint64((m.*Records)[r].*Member));
            },
            [](ScenarioModel &m, int r, const FieldValue &v) {
                auto &field = (m.*Records)[r].*Member;
                field = std::remove_reference_t<decltype(field)>(v.number);
            }};
}
// Element k of an array member.
template <auto Records, auto Member> Access element(int k)
{
    return {[k](const ScenarioModel &m, int r) {
                return FieldValue::of(qint64(((m.*Records)[r].*Member)[k]));
            },
            [k](ScenarioModel &m, int r, const FieldValue &v) {
                auto &field = ((m.*Records)[r].*Member)[k];
                field = std::remove_reference_t<decltype(field)>(v.number);
            }};
}
// Bits [shift, shift + width) of a one-byte member.
template <auto Records, auto Member> Access bits(int shift, int width)
{
    return {[shift, width](const ScenarioModel &m, int r) {
                const int byte = (m.*Records)[r].*Member;
                return FieldValue::of((byte >> shift) & ((1 << width) - 1));
            },
            [shift, width](ScenarioModel &m, int r, const FieldValue &v) {
                quint8 &byte = (m.*Records)[r].*Member;
                const int mask = ((1 << width) - 1) << shift;
                byte = quint8((byte & ~mask) | ((int(v.number) << shift) & mask));
            }};
}
// Bit i of a bit set kept in a byte array member: bit i mod 8 of byte i div 8.
template <auto Records, auto Member> Access arrayBit(int i)
{
    return {[i](const ScenarioModel &m, int r) {
                return FieldValue::of((((m.*Records)[r].*Member)[i / 8] >> (i % 8)) & 1);
            },
            [i](ScenarioModel &m, int r, const FieldValue &v) {
                quint8 &byte = ((m.*Records)[r].*Member)[i / 8];
                const quint8 bit = quint8(1u << (i % 8));
                byte = v.number ? quint8(byte | bit) : quint8(byte & ~bit);
            }};
}

CatalogueField numberField(const QString &key, const char *control, qint64 min, qint64 max,
                           Access access)
{
    CatalogueField f;
    f.key = key;
    f.kind = FieldKind::Number;
    f.min = min;
    f.max = max;
    f.control = QString::fromLatin1(control);
    f.get = std::move(access.get);
    f.set = std::move(access.set);
    return f;
}

CatalogueField codeField(const QString &key, qint64 min, qint64 max, Access access)
{
    CatalogueField f;
    f.key = key;
    f.kind = FieldKind::Code;
    f.min = min;
    f.max = max;
    f.get = std::move(access.get);
    f.set = std::move(access.set);
    return f;
}

CatalogueField flagField(const QString &key, Access access)
{
    CatalogueField f = codeField(key, 0, 1, std::move(access));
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
                         CodeList list, Access access)
{
    CatalogueField f = codeField(key, 0, 0, std::move(access));
    f.allowed = allowed;
    f.codeList = list;
    return f;
}

// A table with the traits of its part of the model: its key, its table and
// write target, its records, its name limits, its store and list rules.
CatalogueTable registeredPart(const TablePart &part)
{
    CatalogueTable t;
    t.key = QString::fromLatin1(part.key);
    t.table = part.table;
    t.target = part.target;
    t.nameLimit = part.nameLimit(Edition::Plain);
    t.nameLimitPk = part.nameLimit(Edition::Pk);
    t.emptyNameAllowed = part.emptyNameStored();
    t.hasPlaceholder = part.hasPlaceholder();
    t.records = [&part](Edition e) { return part.records(e); };
    t.listed = part.listed;
    return t;
}
template <typename Id> CatalogueTable registered(Id id)
{
    return registeredPart(TablePartOf(id));
}

// ---------------------------------------------------------------------------

CatalogueTable regions()
{
    CatalogueTable t = registered(TableId::Regions);
    constexpr auto R = &ScenarioModel::regions;
    t.plainFields = {recordNumber(), nameField<R>(),
                     codeField(QStringLiteral("cultureSphere"), 0, 7,
                               member<R, &RegionRecord::cultureSphere>())};
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable itemNames()
{
    CatalogueTable t = registered(TableId::ItemNames);
    t.plainFields = {recordNumber(),
                     fixedField(QStringLiteral("name"), [](const ScenarioModel &m, int r) {
                         return FieldValue::of(m.itemNames[r]);
                     })};
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable troopTypes()
{
    CatalogueTable t = registered(TableId::TroopTypes);
    constexpr auto T = &ScenarioModel::troopTypes;
    using Rec = TroopTypeRecord;
    t.plainFields = {
        recordNumber(),
        nameField<T>(),
        codeField(QStringLiteral("category"), 0, 7, member<T, &Rec::category>()),
        numberField(QStringLiteral("attack"), "uctHeikaKougeki", 1, 255, member<T, &Rec::attack>()),
        numberField(QStringLiteral("formationCost"), "uctHeikaHenseiM", 1, 255,
                    member<T, &Rec::formationCost>()),
        numberField(QStringLiteral("movement"), "uctHeikaMove", 1, 16, member<T, &Rec::movement>()),
        numberField(QStringLiteral("attackCount"), "uctHeikaKougekiCnt", 1, 2,
                    member<T, &Rec::attackCount>()),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable countries()
{
    CatalogueTable t = registered(TableId::Countries);
    constexpr auto C = &ScenarioModel::countries;
    using Rec = CountryRecord;
    QList<CatalogueField> f = {
        recordNumber(), nameField<C>(),
        numberField(QStringLiteral("kingNo"), "uctKokuou", 0, 499, member<C, &Rec::kingNo>())};
    for (int i = 0; i < Layout::kItemNameCount; ++i) {
        f.append(flagField(indexed("item", i), arrayBit<C, &Rec::items>(i)));
    }
    for (int j = 0; j < int(CountryRecord{}.ownedCities.size()); ++j) {
        f.append(numberField(indexed("ownedCity", j), "uctHoyuCity", 0, 80,
                             element<C, &Rec::ownedCities>(j)));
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
                  member<C, &Rec::ownerCountry>()),
        fixedField(QStringLiteral("scale"), member<C, &Rec::scale>().get),
        numberField(QStringLiteral("defence"), "uctBougyodo", 0, 800,
                    {member<C, &Rec::defence>().get, setDefence}),
        numberField(QStringLiteral("money"), "uctMoney", 0, FieldRanges::kAmountMax,
                    member<C, &Rec::money>()),
        numberField(QStringLiteral("food"), "uctFood", 0, FieldRanges::kAmountMax,
                    member<C, &Rec::food>()),
        numberField(QStringLiteral("soldiers"), "uctHeiryoku", 0, FieldRanges::kAmountMax,
                    member<C, &Rec::soldiers>()),
        fixedField(QStringLiteral("posX"), member<C, &Rec::posX>().get),
        fixedField(QStringLiteral("posY"), member<C, &Rec::posY>().get),
        codeField(QStringLiteral("cultureSphere"), 0, 6, member<C, &Rec::cultureSphere>()),
    };
    for (int k = 0; k < int(Rec{}.cultureLevel.size()); ++k) {
        f.append(numberField(indexed("cultureLevel", k), "uctBunkado", 0, 200,
                             element<C, &Rec::cultureLevel>(k)));
    }
    // The plain edition has no troop type 23; its bit is kept as read.
    for (int t = 0; t < Layout::troopTypeCount(edition); ++t) {
        f.append(flagField(indexed("recruitable", t), arrayBit<C, &Rec::recruitable>(t)));
    }
    for (int j = 0; j < CityLayout::kMemberSlots; ++j) {
        f.append(numberField(indexed("memberGeneral", j), "uctSyozokuBNo", 0, 500,
                             element<C, &Rec::memberGeneral>(j)));
    }
    return f;
}

CatalogueTable cities()
{
    CatalogueTable t = registered(TableId::Cities);
    t.plainFields = cityFields(Edition::Plain);
    t.pkFields = cityFields(Edition::Pk);
    return t;
}

CatalogueTable generals()
{
    CatalogueTable t = registered(TableId::Generals);
    constexpr auto G = &ScenarioModel::generals;
    using Rec = GeneralRecord;
    QList<CatalogueField> f = {
        recordNumber(),
        nameField<G>(),
        numberField(QStringLiteral("faceNo"), "uctManKaoCG", 0, FieldRanges::kPersonNumberMax,
                    member<G, &Rec::faceNo>()),
        codeField(QStringLiteral("originRegion"), 0, Layout::kRegionCount - 1,
                  member<G, &Rec::originRegion>()),
        listField(QStringLiteral("location"), isLocation, CodeList::NamedCitiesOrNone,
                  member<G, &Rec::location>()),
        numberField(QStringLiteral("posX"), "uctManXZahyo", 0, 32767, member<G, &Rec::posX>()),
        numberField(QStringLiteral("posY"), "uctManYZahyo", 0, 32767, member<G, &Rec::posY>()),
        numberField(QStringLiteral("grandfatherNo"), "uctSofu", 0, FieldRanges::kPersonNumberMax,
                    member<G, &Rec::grandfatherNo>()),
        numberField(QStringLiteral("fatherNo"), "uctChichi", 0, FieldRanges::kPersonNumberMax,
                    member<G, &Rec::fatherNo>()),
        numberField(QStringLiteral("grudgeCountry"), "uctUrami", 0, 80,
                    member<G, &Rec::grudgeCountry>()),
        // The year the page shows; a new year keeps the band the field carries.
        numberField(QStringLiteral("birthYear"), "uctSeinen", 0, 1500,
                    {[](const ScenarioModel &m, int r) {
                         return FieldValue::of(BirthYearShown(m.generals[r].birthYear));
                     },
                     [](ScenarioModel &m, int r, const FieldValue &v) {
                         qint16 &field = m.generals[r].birthYear;
                         field = BirthYearCommitted(field, int(v.number));
                     }}),
        numberField(QStringLiteral("serviceYear"), "uctShikannen", 0, 1500,
                    member<G, &Rec::serviceYear>()),
        numberField(QStringLiteral("politics"), "uctSeizi", 0, 255, member<G, &Rec::politics>()),
        numberField(QStringLiteral("combat"), "uctSentou", 0, 255, member<G, &Rec::combat>()),
        numberField(QStringLiteral("intellect"), "uctChibou", 0, 255, member<G, &Rec::intellect>()),
        numberField(QStringLiteral("loyalty"), "uctChusei", 0, 100, member<G, &Rec::loyalty>()),
        numberField(QStringLiteral("merit"), "uctKunkou", 0, 255, member<G, &Rec::merit>()),
        numberField(QStringLiteral("infantry"), "uctHohei", 0, 5, member<G, &Rec::infantry>()),
        numberField(QStringLiteral("archery"), "uctKyuhei", 0, 5, member<G, &Rec::archery>()),
        numberField(QStringLiteral("cavalry"), "uctKiba", 0, 5, member<G, &Rec::cavalry>()),
        numberField(QStringLiteral("navy"), "uctSuigun", 0, 5, member<G, &Rec::navy>()),
    };
    // Skills 0 to 7 are the bits of skills1, skills 8 to 11 bits 0 to 3 of skills2.
    for (int k = 0; k < 8; ++k) {
        f.append(flagField(indexed("skill", k), bits<G, &Rec::skills1>(k, 1)));
    }
    for (int k = 0; k < 4; ++k) {
        f.append(flagField(indexed("skill", 8 + k), bits<G, &Rec::skills2>(k, 1)));
    }
    // The parts of the two packed trait bytes that the page shows; morality
    // and tone sit in hidden combo boxes and pass through unchanged.
    f.append(flagField(QStringLiteral("duty"), bits<G, &Rec::traits1>(7, 1)));
    f.append(codeField(QStringLiteral("lifespan"), 0, 15, bits<G, &Rec::traits1>(3, 4)));
    f.append(codeField(QStringLiteral("rank"), 0, 5, bits<G, &Rec::traits1>(0, 3)));
    f.append(flagField(QStringLiteral("sonInLaw"), bits<G, &Rec::traits2>(5, 1)));
    f.append(codeField(QStringLiteral("ambition"), 0, 3, bits<G, &Rec::traits2>(0, 2)));
    t.plainFields = t.pkFields = f;
    return t;
}

CatalogueTable standby()
{
    CatalogueTable t = registered(TableId::Standby);
    constexpr auto S = &ScenarioModel::standby;
    using Rec = StandbyRecord;
    t.plainFields = {
        recordNumber(),
        fixedField(QStringLiteral("generalNo"), member<S, &Rec::generalNo>().get),
        fixedField(QStringLiteral("generalName"),
                   [](const ScenarioModel &m, int r) {
                       const int g = m.standby[r].generalNo;
                       return FieldValue::of(
                           g >= 0 && g < Layout::kGeneralCount ? m.generals[g].name : QString());
                   }),
        numberField(QStringLiteral("appearanceYear"), "uctTaikiBTouzyouNen", 0, 1500,
                    member<S, &Rec::appearanceYear>()),
        numberField(QStringLiteral("appearanceCity"), "uctTaikiBCityNo", 0, 80,
                    member<S, &Rec::appearanceCity>()),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable queens()
{
    CatalogueTable t = registered(TableId::Queens);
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
        numberField(QStringLiteral("faceNo"), "uctKaoCG", 0, 255, member<Q, &Rec::faceNo>()),
        codeField(QStringLiteral("originRegion"), 0, Layout::kRegionCount - 1,
                  member<Q, &Rec::originRegion>()),
        numberField(QStringLiteral("husbandNo"), "uctOttoManNo", 0, 499,
                    member<Q, &Rec::husbandNo>()),
        numberField(QStringLiteral("fatherNo"), "uctChichiNo", 0, FieldRanges::kPersonNumberMax,
                    member<Q, &Rec::fatherNo>()),
        codeField(QStringLiteral("cultureTrend"), 0, 9, member<Q, &Rec::cultureTrend>()),
        numberField(QStringLiteral("marriageYear"), "uctKettkonnen", 0, 1500,
                    member<Q, &Rec::marriageYear>()),
        codeField(QStringLiteral("child"), 0, 2, {getChild, setChild}),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable playDate()
{
    CatalogueTable t = registered(WriteTarget::PlayDate);
    t.plainFields = {
        recordNumber(),
        numberField(QStringLiteral("year"), "uctYYYY", 0, 1500,
                    {[](const ScenarioModel &m, int) { return FieldValue::of(m.playDate.year); },
                     [](ScenarioModel &m, int, const FieldValue &v) {
                         m.playDate.year = qint16(v.number);
                     }}),
        codeField(QStringLiteral("season"), 0, 5,
                  {[](const ScenarioModel &m, int) { return FieldValue::of(m.playDate.season); },
                   [](ScenarioModel &m, int, const FieldValue &v) {
                       m.playDate.season = quint8(v.number);
                   }}),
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
    CatalogueTable t = registered(WriteTarget::PlayCountries);
    t.plainFields = {recordNumber()};
    for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
        t.plainFields.append(listField(
            indexed("country", j), isPlayCountry, CodeList::NoneOrNamedCountries,
            {[j](const ScenarioModel &m, int) { return FieldValue::of(m.playCountries[j]); },
             [j](ScenarioModel &m, int, const FieldValue &v) {
                 m.playCountries[j] = quint8(v.number);
             }}));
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

namespace {

// Each field with the caption and codes its page shows.
QList<CatalogueTable> captioned(QList<CatalogueTable> tables)
{
    for (CatalogueTable &t : tables) {
        for (QList<CatalogueField> *fields : {&t.plainFields, &t.pkFields}) {
            for (CatalogueField &f : *fields) {
                f.caption = FieldCaption(t.key, f.key);
                f.codes = FieldCodes(t.key, f.key);
            }
        }
    }
    return tables;
}

} // namespace

const QList<CatalogueTable> &CatalogueTables()
{
    static const QList<CatalogueTable> tables =
        captioned({regions(), itemNames(), troopTypes(), countries(), cities(), generals(),
                   standby(), queens(), playDate(), playCountries()});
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

QString CatalogueFieldKeys(const CatalogueTable &table, Edition edition)
{
    QStringList keys;
    for (const CatalogueField &f : table.fields(edition)) {
        keys.append(f.key);
    }
    return keys.join(QStringLiteral(", "));
}

bool IsPlaceholderRecord(const CatalogueTable &table, Edition edition, const ScenarioModel &model,
                         int record)
{
    if (!table.hasPlaceholder) {
        return false;
    }
    const CatalogueField *name = table.field(edition, u"name");
    return name && name->get(model, record).text == kPlaceholderName;
}

quint8 CityScaleForDefence(int defence)
{
    const int v = defence > 0 ? defence / 100 : 0;
    return quint8(v == 0 ? 1 : qMin(v, 255));
}
