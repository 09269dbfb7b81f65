/*
 * Builds the catalogue of scenario tables: for each table the fields of both editions, each with a
 * key, its limits and functions that read and, where allowed, write one value of one record.
 * Limits and keys come from the field rules, and the functions are made by small templates that
 * are given a record array and a member. CatalogueTables() puts the tables together on first use
 * and captioned() then adds captions and codes, so every lookup below works on finished tables.
 * The setters do not check what they store, so a value has to be tested against the field's min
 * and max, or its allowed function, before set is called.
 */
#include "TableCatalogue.h"

#include "userfile/NameField.h"
#include "userfile/TableRegistry.h"
#include "userfile/exchange/FieldCaptions.h"

#include <QStringList>

#include <type_traits>

namespace vz4 {

namespace {

using Get = std::function<FieldValue(const ScenarioModel &, int)>;
using Set = std::function<void(ScenarioModel &, int, const FieldValue &)>;

// How one field reads its value from the model and stores a new one.
struct Access
{
    // Both take the record's index. Neither the index nor an element number is checked in the
    // templates below, so the caller must keep the index within the table's records.
    Get get;
    Set set;
};

// One member of one record array of the model.
template <auto Records, auto Member> Access member()
{
    // Records and Member are template arguments, so these functions capture nothing and one
    // template serves every record type. All numbers leave as qint64, whatever the width of the
    // member.
    return {[](const ScenarioModel &m, int r) {
                return FieldValue::of(qint64((m.*Records)[r].*Member));
            },
            [](ScenarioModel &m, int r, const FieldValue &v) {
                auto &field = (m.*Records)[r].*Member;
                // The cast goes to the member's own type, found from the reference. A number too
                // wide for it loses its upper bits: 300 stored in a quint8 member becomes 44.
                field = std::remove_reference_t<decltype(field)>(v.number);
            }};
}
// Element k of an array member.
template <auto Records, auto Member> Access element(int k)
{
    // k is captured by value because the functions outlive the loop that makes them.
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
    // With shift 2 and width 3, the byte 181 (binary 10110101) shifted right is 45, and masked
    // with 7 it gives 5.
    return {[shift, width](const ScenarioModel &m, int r) {
                const int byte = (m.*Records)[r].*Member;
                return FieldValue::of((byte >> shift) & ((1 << width) - 1));
            },
            [shift, width](ScenarioModel &m, int r, const FieldValue &v) {
                quint8 &byte = (m.*Records)[r].*Member;
                // The mask clears the field's own bits and cuts the new value to its width, so the
                // neighbours in the byte survive. With shift 2 and width 3 the mask is 28; setting
                // 2 in 181 leaves 161 and adds 8, which makes 169.
                const int mask = ((1 << width) - 1) << shift;
                byte = quint8((byte & ~mask) | ((int(v.number) << shift) & mask));
            }};
}
// The part of a packed one-byte member that the field's rule names.
template <auto Records, auto Member> Access part(FieldId id)
{
    // Shift and width are read once, when the catalogue is built. The member given must be the
    // byte the rule describes, which nothing here can check.
    const BitPart p = RuleOf(id).part;
    return bits<Records, Member>(p.shift, p.width);
}
// Bit i of a bit set kept in a byte array member: bit i mod 8 of byte i div 8.
template <auto Records, auto Member> Access arrayBit(int i)
{
    // Bit 13, for example, is bit 5 of byte 1.
    return {[i](const ScenarioModel &m, int r) {
                return FieldValue::of((((m.*Records)[r].*Member)[i / 8] >> (i % 8)) & 1);
            },
            [i](ScenarioModel &m, int r, const FieldValue &v) {
                quint8 &byte = ((m.*Records)[r].*Member)[i / 8];
                const quint8 bit = quint8(1u << (i % 8));
                // Any number but 0 sets the bit, and the other seven bits of the byte stay as they
                // were.
                byte = v.number ? quint8(byte | bit) : quint8(byte & ~bit);
            }};
}

// elementOf() takes such keys apart again, so the two must agree on the form "key[k]".
QString indexed(const char *key, int k)
{
    return QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(k);
}

// A field with its rule: its name, its range, or its codes and where they come
// from. element is the element of an array of fields, -1 for a single field.
CatalogueField ruledField(FieldKind kind, FieldId id, int element, Access access)
{
    const FieldRule &rule = RuleOf(id);
    CatalogueField f;
    f.key = element < 0 ? QString::fromLatin1(rule.key) : indexed(rule.key, element);
    f.kind = kind;
    f.id = id;
    f.min = rule.min;
    f.max = rule.max;
    // An allowed function exists only for a Listed rule, and its presence tells users of the
    // catalogue that the list decides instead of min and max. It takes the model because what is
    // permitted can depend on the scenario, so the test is made at the time of use and not stored
    // here.
    if (rule.form == FieldForm::Listed) {
        f.allowed = [id](const ScenarioModel &m, qint64 code) {
            return IsAllowedValue(id, m, code);
        };
        f.codeList = rule.list;
    }
    f.get = std::move(access.get);
    f.set = std::move(access.set);
    return f;
}

CatalogueField numberField(FieldId id, Access access)
{
    return ruledField(FieldKind::Number, id, -1, std::move(access));
}
CatalogueField numberField(FieldId id, int element, Access access)
{
    return ruledField(FieldKind::Number, id, element, std::move(access));
}

CatalogueField codeField(FieldId id, Access access)
{
    return ruledField(FieldKind::Code, id, -1, std::move(access));
}
CatalogueField codeField(FieldId id, int element, Access access)
{
    return ruledField(FieldKind::Code, id, element, std::move(access));
}

CatalogueField flagField(FieldId id, Access access)
{
    return ruledField(FieldKind::Flag, id, -1, std::move(access));
}
CatalogueField flagField(FieldId id, int element, Access access)
{
    return ruledField(FieldKind::Flag, id, element, std::move(access));
}

CatalogueField fixedField(const QString &key, Get get)
{
    // id stays empty and so does set. captioned() takes a missing id as the sign of the record
    // number, so any other fixed field must go through the overload with a FieldId. Calling the
    // empty set would throw std::bad_function_call.
    CatalogueField f;
    f.key = key;
    f.kind = FieldKind::Fixed;
    f.get = std::move(get);
    return f;
}

CatalogueField fixedField(FieldId id, Get get)
{
    // The id brings the key from the rule and later the caption and codes. The rule's range is not
    // copied, as the field cannot be changed.
    CatalogueField f = fixedField(QString::fromLatin1(RuleOf(id).key), std::move(get));
    f.id = id;
    return f;
}

CatalogueField recordNumber()
{
    // The value is the record's index itself, counted from 0, and does not depend on the model.
    return fixedField(QStringLiteral("no"),
                      [](const ScenarioModel &, int r) { return FieldValue::of(qint64(r)); });
}

// Names travel in the text of a FieldValue, not in its number. The field carries no length limit:
// that belongs to the table and differs by edition, as nameLimit and nameLimitPk.
template <auto Records> CatalogueField nameField(FieldId id)
{
    CatalogueField f;
    f.key = QString::fromLatin1(RuleOf(id).key);
    f.kind = FieldKind::Name;
    f.id = id;
    f.get = [](const ScenarioModel &m, int r) { return FieldValue::of((m.*Records)[r].name); };
    f.set = [](ScenarioModel &m, int r, const FieldValue &v) { (m.*Records)[r].name = v.text; };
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
    // part is captured by reference, and the tables live until the program ends, so the TablePart
    // passed in must live as long.
    t.records = [&part](Edition e) { return part.records(e); };
    t.listed = part.listed;
    return t;
}
// Takes a TableId or a WriteTarget; the argument's type selects the overload of TablePartOf().
template <typename Id> CatalogueTable registered(Id id)
{
    return registeredPart(TablePartOf(id));
}

// ---------------------------------------------------------------------------

CatalogueTable regions()
{
    CatalogueTable t = registered(TableId::Regions);
    // A pointer to the record array inside the model. It has to be constexpr because it is passed
    // on as a template argument.
    constexpr auto R = &ScenarioModel::regions;
    t.plainFields = {
        recordNumber(), nameField<R>(FieldId::RegionName),
        codeField(FieldId::RegionCultureSphere, member<R, &RegionRecord::cultureSphere>())};
    // A copy, not a shared list, so a field pointer taken from one edition's list never points
    // into the other's.
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable itemNames()
{
    CatalogueTable t = registered(TableId::ItemNames);
    // Both fields are fixed, so this table can be read but not changed. An item name is a bare
    // text in the model and not a record with a name member, which is why nameField() does not
    // fit.
    t.plainFields = {recordNumber(),
                     fixedField(FieldId::ItemName, [](const ScenarioModel &m, int r) {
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
        nameField<T>(FieldId::TroopTypeName),
        codeField(FieldId::TroopCategory, member<T, &Rec::category>()),
        numberField(FieldId::TroopAttack, member<T, &Rec::attack>()),
        numberField(FieldId::TroopFormationCost, member<T, &Rec::formationCost>()),
        numberField(FieldId::TroopMovement, member<T, &Rec::movement>()),
        numberField(FieldId::TroopAttackCount, member<T, &Rec::attackCount>()),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable countries()
{
    CatalogueTable t = registered(TableId::Countries);
    constexpr auto C = &ScenarioModel::countries;
    using Rec = CountryRecord;
    QList<CatalogueField> f = {recordNumber(), nameField<C>(FieldId::CountryName),
                               numberField(FieldId::CountryKing, member<C, &Rec::kingNo>())};
    // The count comes from the rule and must fit the array in the record: arrayBit() reaches byte
    // i div 8, so 20 items would need three bytes.
    for (int i = 0; i < RuleOf(FieldId::CountryItem).count; ++i) {
        f.append(flagField(FieldId::CountryItem, i, arrayBit<C, &Rec::items>(i)));
    }
    for (int j = 0; j < RuleOf(FieldId::CountryOwnedCity).count; ++j) {
        f.append(numberField(FieldId::CountryOwnedCity, j, element<C, &Rec::ownedCities>(j)));
    }
    // No country field depends on the edition, so one list is built and assigned to both.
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
        // Both members are written in one step because the scale is derived from the defence. The
        // scale's own field is fixed, so this is the one way the catalogue changes it.
        m.cities[r].scale = CityScaleForDefence(int(v.number));
    };
    // Where only .get is taken from member(), the setter is dropped and the field becomes fixed.
    // The defence does the reverse: it keeps the plain reader and swaps in the setter above.
    QList<CatalogueField> f = {
        recordNumber(),
        nameField<C>(FieldId::CityName),
        codeField(FieldId::CityOwner, member<C, &Rec::ownerCountry>()),
        fixedField(FieldId::CityScale, member<C, &Rec::scale>().get),
        numberField(FieldId::CityDefence, {member<C, &Rec::defence>().get, setDefence}),
        numberField(FieldId::CityMoney, member<C, &Rec::money>()),
        numberField(FieldId::CityFood, member<C, &Rec::food>()),
        numberField(FieldId::CitySoldiers, member<C, &Rec::soldiers>()),
        fixedField(FieldId::CityPosX, member<C, &Rec::posX>().get),
        fixedField(FieldId::CityPosY, member<C, &Rec::posY>().get),
        codeField(FieldId::CityCultureSphere, member<C, &Rec::cultureSphere>()),
    };
    for (int k = 0; k < RuleOf(FieldId::CityCultureLevel).count; ++k) {
        f.append(numberField(FieldId::CityCultureLevel, k, element<C, &Rec::cultureLevel>(k)));
    }
    // The plain edition has no troop type 23; its bit is kept as read.
    for (int t = 0; t < Layout::troopTypeCount(edition); ++t) {
        // Only the bits listed for the edition get a field. Since arrayBit() writes one bit at a
        // time, a bit without a field passes through every change untouched.
        f.append(flagField(FieldId::CityRecruitable, t, arrayBit<C, &Rec::recruitable>(t)));
    }
    // These fields follow the recruitable flags, so their positions differ between the two
    // editions' lists. Look fields up by key, not by index.
    for (int j = 0; j < RuleOf(FieldId::CityMemberGeneral).count; ++j) {
        f.append(numberField(FieldId::CityMemberGeneral, j, element<C, &Rec::memberGeneral>(j)));
    }
    return f;
}

CatalogueTable cities()
{
    CatalogueTable t = registered(TableId::Cities);
    // The lists are built apart because the number of troop types differs by edition.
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
        nameField<G>(FieldId::GeneralName),
        numberField(FieldId::GeneralFace, member<G, &Rec::faceNo>()),
        codeField(FieldId::GeneralOriginRegion, member<G, &Rec::originRegion>()),
        codeField(FieldId::GeneralLocation, member<G, &Rec::location>()),
        numberField(FieldId::GeneralPosX, member<G, &Rec::posX>()),
        numberField(FieldId::GeneralPosY, member<G, &Rec::posY>()),
        numberField(FieldId::GeneralGrandfather, member<G, &Rec::grandfatherNo>()),
        numberField(FieldId::GeneralFather, member<G, &Rec::fatherNo>()),
        numberField(FieldId::GeneralGrudgeCountry, member<G, &Rec::grudgeCountry>()),
        // The year the page shows; a new year keeps the band the field carries.
        numberField(FieldId::GeneralBirthYear,
                    {[](const ScenarioModel &m, int r) {
                         return FieldValue::of(BirthYearShown(m.generals[r].birthYear));
                     },
                     [](ScenarioModel &m, int r, const FieldValue &v) {
                         qint16 &field = m.generals[r].birthYear;
                         // The stored value is both input and target: the function needs the old
                         // year to keep its band, so the field must not be cleared or overwritten
                         // before this call.
                         field = BirthYearCommitted(field, int(v.number));
                     }}),
        numberField(FieldId::GeneralServiceYear, member<G, &Rec::serviceYear>()),
        numberField(FieldId::GeneralPolitics, member<G, &Rec::politics>()),
        numberField(FieldId::GeneralCombat, member<G, &Rec::combat>()),
        numberField(FieldId::GeneralIntellect, member<G, &Rec::intellect>()),
        numberField(FieldId::GeneralLoyalty, member<G, &Rec::loyalty>()),
        numberField(FieldId::GeneralMerit, member<G, &Rec::merit>()),
        numberField(FieldId::GeneralInfantry, member<G, &Rec::infantry>()),
        numberField(FieldId::GeneralArchery, member<G, &Rec::archery>()),
        numberField(FieldId::GeneralCavalry, member<G, &Rec::cavalry>()),
        numberField(FieldId::GeneralNavy, member<G, &Rec::navy>()),
    };
    // Skills 0 to 7 are the bits of skills1, skills 8 to 11 bits 0 to 3 of skills2.
    const FieldRule &skills = RuleOf(FieldId::GeneralSkill);
    // The first byte holds as many skills as the rule's part is wide; each is a field of width 1
    // at its own shift.
    for (int k = 0; k < skills.part.width; ++k) {
        f.append(flagField(FieldId::GeneralSkill, k, bits<G, &Rec::skills1>(k, 1)));
    }
    // The skills left over start again at bit 0 of the second byte while their numbers run on.
    // With a width of 8, k = 2 is skill 10 and sits in bit 2 of skills2.
    for (int k = 0; k < skills.count - skills.part.width; ++k) {
        f.append(
            flagField(FieldId::GeneralSkill, skills.part.width + k, bits<G, &Rec::skills2>(k, 1)));
    }
    // The parts of the two packed trait bytes that the page shows; morality
    // and tone sit in hidden combo boxes and pass through unchanged.
    f.append(flagField(FieldId::GeneralDuty, part<G, &Rec::traits1>(FieldId::GeneralDuty)));
    // Several fields share one trait byte. Each setter masks its own part, so they can be set in
    // any order without disturbing each other or the parts that have no field.
    f.append(codeField(FieldId::GeneralLifespan, part<G, &Rec::traits1>(FieldId::GeneralLifespan)));
    f.append(codeField(FieldId::GeneralRank, part<G, &Rec::traits1>(FieldId::GeneralRank)));
    f.append(flagField(FieldId::GeneralSonInLaw, part<G, &Rec::traits2>(FieldId::GeneralSonInLaw)));
    f.append(codeField(FieldId::GeneralAmbition, part<G, &Rec::traits2>(FieldId::GeneralAmbition)));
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
        fixedField(FieldId::StandbyGeneralNo, member<S, &Rec::generalNo>().get),
        fixedField(FieldId::StandbyGeneralName,
                   [](const ScenarioModel &m, int r) {
                       // The name is looked up in the generals at every read and not kept in the
                       // standby record, so a renamed general appears here at once. A number below
                       // 0 or from kGeneralCount upwards gives an empty text instead of a read
                       // outside the array.
                       const int g = m.standby[r].generalNo;
                       return FieldValue::of(
                           g >= 0 && g < Layout::kGeneralCount ? m.generals[g].name : QString());
                   }),
        numberField(FieldId::StandbyAppearanceYear, member<S, &Rec::appearanceYear>()),
        numberField(FieldId::StandbyAppearanceCity, member<S, &Rec::appearanceCity>()),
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
        // The boy is tested first, so 1 wins if both boxes were ever set.
        return FieldValue::of(boxes.boy ? 1 : boxes.girl ? 2 : 0);
    };
    Set setChild = [](ScenarioModel &m, int r, const FieldValue &v) {
        QueenRecord &q = m.queens[r];
        // Starts from pregnancyLoaded, not from the current byte, so setting 1 and then 2 gives
        // the same byte as setting 2 alone. A number other than 1 or 2 clears both boxes and means
        // no child.
        q.pregnancy =
            PregnancyCommitted(q.pregnancyLoaded, PregnancyBoxes{v.number == 1, v.number == 2});
    };
    t.plainFields = {
        recordNumber(),
        nameField<Q>(FieldId::QueenName),
        numberField(FieldId::QueenFace, member<Q, &Rec::faceNo>()),
        codeField(FieldId::QueenOriginRegion, member<Q, &Rec::originRegion>()),
        numberField(FieldId::QueenHusband, member<Q, &Rec::husbandNo>()),
        numberField(FieldId::QueenFather, member<Q, &Rec::fatherNo>()),
        codeField(FieldId::QueenCultureTrend, member<Q, &Rec::cultureTrend>()),
        numberField(FieldId::QueenMarriageYear, member<Q, &Rec::marriageYear>()),
        codeField(FieldId::QueenChild, {getChild, setChild}),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable playDate()
{
    // This table and the next are registered by their write target instead of a TableId.
    CatalogueTable t = registered(WriteTarget::PlayDate);
    t.plainFields = {
        recordNumber(),
        numberField(FieldId::PlayYear,
                    {[](const ScenarioModel &m, int) { return FieldValue::of(m.playDate.year); },
                     [](ScenarioModel &m, int, const FieldValue &v) {
                         m.playDate.year = qint16(v.number);
                     }}),
        codeField(FieldId::PlaySeason,
                  {[](const ScenarioModel &m, int) { return FieldValue::of(m.playDate.season); },
                   [](ScenarioModel &m, int, const FieldValue &v) {
                       m.playDate.season = quint8(v.number);
                   }}),
    };
    t.pkFields = t.plainFields;
    return t;
}

CatalogueTable playCountries()
{
    CatalogueTable t = registered(WriteTarget::PlayCountries);
    t.plainFields = {recordNumber()};
    for (int j = 0; j < RuleOf(FieldId::PlayCountry).count; ++j) {
        t.plainFields.append(codeField(
            FieldId::PlayCountry, j,
            {[j](const ScenarioModel &m, int) { return FieldValue::of(m.playCountries[j]); },
             [j](ScenarioModel &m, int, const FieldValue &v) {
                 // j is captured by value: each field keeps its own number, and a reference would
                 // dangle once the loop is over.
                 m.playCountries[j] = quint8(v.number);
             }}));
    }
    t.pkFields = t.plainFields;
    return t;
}

} // namespace

// Returns a pointer into the table's own list, or null when the edition has no such key. A key
// that only the PK edition has is therefore null for the plain one, which is how callers can tell
// the editions apart.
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

// The element of an array of fields a key names: 3 for "skill[3]"; -1 for a
// single field.
int elementOf(const QString &key)
{
    const qsizetype open = key.indexOf(u'[');
    // For "skill[3]" the bracket is at 5 and the size is 8, so one character from position 6 is
    // taken: 8 - 5 - 2 = 1. The 2 stands for the two brackets, so the key must end with the
    // closing one.
    return open < 0 ? -1 : key.mid(open + 1, key.size() - open - 2).toInt();
}

// Each field with the caption and codes its page shows.
QList<CatalogueTable> captioned(QList<CatalogueTable> tables)
{
    // The list came in by value, so the changes go to this function's own copy, which is then
    // returned.
    for (CatalogueTable &t : tables) {
        for (QList<CatalogueField> *fields : {&t.plainFields, &t.pkFields}) {
            for (CatalogueField &f : *fields) {
                // Only recordNumber() makes a field without an id. Its caption depends on the
                // table, and it has no codes.
                if (!f.id) {
                    f.caption = RecordNumberCaption(t.key);
                    continue;
                }
                f.caption = FieldCaption(*f.id, elementOf(f.key));
                f.codes = FieldCodes(*f.id);
            }
        }
    }
    return tables;
}

} // namespace

const QList<CatalogueTable> &CatalogueTables()
{
    // A static local, so the tables are built once, on the first call, and then stay unchanged at
    // fixed addresses. Pointers to tables and fields taken from here remain valid while the
    // program runs. The order in this list is the order in which tables are listed and searched.
    static const QList<CatalogueTable> tables =
        captioned({regions(), itemNames(), troopTypes(), countries(), cities(), generals(),
                   standby(), queens(), playDate(), playCountries()});
    return tables;
}

const CatalogueTable *FindCatalogueTable(QStringView key)
{
    // The key must match exactly, including case; an unknown key gives null.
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
    // The keys come in the edition's field order, with the record number and array elements such
    // as "skill[3]" each under their own key.
    for (const CatalogueField &f : table.fields(edition)) {
        keys.append(f.key);
    }
    return keys.join(QStringLiteral(", "));
}

bool IsPlaceholderRecord(const CatalogueTable &table, Edition edition, const ScenarioModel &model,
                         int record)
{
    // Tested first, so a table without placeholders never reads the model here.
    if (!table.hasPlaceholder) {
        return false;
    }
    const CatalogueField *name = table.field(edition, u"name");
    // A table whose edition has no field with the key "name" is never taken as a placeholder. The
    // comparison is with the whole name, so one that merely contains the placeholder text does not
    // count. The record index must be valid, as get does not check it.
    return name && name->get(model, record).text == kPlaceholderName;
}

} // namespace vz4
