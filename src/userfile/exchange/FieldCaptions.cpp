/*
 * Gives the Japanese captions and the fixed code lists of the user file's fields. One pair of
 * lookups takes a FieldId and answers from the switches here; the other takes a table key and an
 * export key and reads the answer from the table catalogue's entry for the PK edition. Record
 * number captions come from a small hash by table key. A lookup that finds nothing returns an
 * empty string or list and reports no error, so callers have to test for empty.
 */
#include "FieldCaptions.h"

#include "userfile/exchange/TableCatalogue.h"

#include <QHash>

#include <array>

namespace vz4 {

namespace {

// The generals' skill boxes: skill[0] to skill[11].
const std::array<const char *, 12> kSkillCaptions = {
    "農業", "商業", "建設", "文化", "外交", "登用", "機動", "突撃", "連射", "火攻", "城攻", "伏兵",
};

// A list whose codes step as the byte's bits do, by the value the field holds.
QList<ValueEntry> byIndex(const QList<ValueEntry> &list)
{
    // The list's own codes are dropped and each entry's position takes their place: with codes 0,
    // 8, 16 the third entry comes out as 2. The order of the source list therefore decides the
    // values, and an entry inserted in the middle would shift the ones after it.
    QList<ValueEntry> out;
    for (qsizetype k = 0; k < list.size(); ++k) {
        out.append({list[k].caption, int(k)});
    }
    return out;
}

// A single field's caption.
const char *singleCaption(FieldId field)
{
    // Array fields such as GeneralSkill are left out on purpose of this switch's result: they fall
    // to the default and give nullptr, because their captions depend on the element.
    switch (field) {
    case FieldId::RegionName:
        return "地域名";
    case FieldId::RegionCultureSphere:
    case FieldId::CityCultureSphere:
        return "文化圏";
    case FieldId::ItemName:
        return "文化アイテム";
    case FieldId::TroopTypeName:
        return "兵科名";
    case FieldId::TroopCategory:
        return "兵科系統";
    case FieldId::TroopAttack:
        return "攻撃力";
    case FieldId::TroopFormationCost:
        return "編成金";
    case FieldId::TroopMovement:
        return "移動力";
    case FieldId::TroopAttackCount:
        return "攻撃回数";
    case FieldId::CountryName:
        return "国名";
    case FieldId::CountryKing:
        return "国王No";
    case FieldId::CityName:
        return "都市名";
    case FieldId::CityOwner:
        return "所属国";
    case FieldId::CityScale:
        return "規模";
    case FieldId::CityDefence:
        return "防御度";
    case FieldId::CityMoney:
        return "金銭";
    case FieldId::CityFood:
        return "食料";
    case FieldId::CitySoldiers:
        return "兵士数";
    case FieldId::CityPosX:
        return "都市座標 X";
    case FieldId::CityPosY:
        return "都市座標 Y";
    // Several fields may share one caption, so a caption without its table does not identify a
    // field.
    case FieldId::GeneralName:
    case FieldId::StandbyGeneralName:
    case FieldId::QueenName:
        return "名前";
    case FieldId::GeneralFace:
    case FieldId::QueenFace:
        return "顔グラ";
    case FieldId::GeneralOriginRegion:
    case FieldId::QueenOriginRegion:
        return "出身地域";
    case FieldId::GeneralLocation:
        return "所在地";
    case FieldId::GeneralPosX:
        return "所在座標 X";
    case FieldId::GeneralPosY:
        return "所在座標 Y";
    case FieldId::GeneralGrandfather:
        return "祖父";
    case FieldId::GeneralFather:
        return "父親";
    case FieldId::GeneralGrudgeCountry:
        return "恨み国No";
    case FieldId::GeneralBirthYear:
        return "生年";
    case FieldId::GeneralServiceYear:
        return "仕官年";
    case FieldId::GeneralPolitics:
        return "政治";
    case FieldId::GeneralCombat:
        return "戦闘";
    case FieldId::GeneralIntellect:
        return "知謀";
    case FieldId::GeneralLoyalty:
        return "忠誠";
    case FieldId::GeneralMerit:
        return "勲功";
    case FieldId::GeneralInfantry:
        return "歩兵";
    case FieldId::GeneralArchery:
        return "弓兵";
    case FieldId::GeneralCavalry:
        return "騎馬";
    case FieldId::GeneralNavy:
        return "水軍";
    case FieldId::GeneralDuty:
        return "義理";
    case FieldId::GeneralLifespan:
        return "寿命";
    case FieldId::GeneralRank:
        return "身分";
    case FieldId::GeneralSonInLaw:
        return "婿将軍";
    case FieldId::GeneralAmbition:
        return "野心";
    case FieldId::StandbyGeneralNo:
        return "将軍No";
    case FieldId::StandbyAppearanceYear:
        return "登場年";
    case FieldId::StandbyAppearanceCity:
        return "登場都市No";
    case FieldId::QueenHusband:
        return "夫将軍No";
    case FieldId::QueenFather:
        return "父将軍No";
    case FieldId::QueenCultureTrend:
        return "文化傾向";
    case FieldId::QueenMarriageYear:
        return "結婚年";
    case FieldId::QueenChild:
        return "懐妊情報";
    case FieldId::PlayYear:
        return "プレイ年月（年）";
    case FieldId::PlaySeason:
        return "プレイ年月（月）";
    default:
        return nullptr;
    }
}

} // namespace

QString FieldCaption(FieldId field, int element)
{
    // A negative element, the default argument, asks for the field as a whole. The two switches do
    // not overlap: GeneralLoyalty with element 0 gives an empty string, and so does GeneralSkill
    // without an element.
    if (element < 0) {
        const char *caption = singleCaption(field);
        return caption ? QString::fromUtf8(caption) : QString();
    }
    const int k = element;
    switch (field) {
    case FieldId::GeneralSkill:
        // Negative elements have returned above, so only the upper end needs a check before the
        // array is read: 11 gives the last caption, 12 an empty string.
        return k < int(kSkillCaptions.size()) ? QString::fromUtf8(kSkillCaptions[size_t(k)])
                                              : QString();
    case FieldId::CountryItem:
        // Items are numbered from 0 and so show the element as it is, while owned cities, member
        // generals and play countries add 1: element 0 reads "文化アイテム 0" here but "保有都市No 1" below.
        return QStringLiteral("文化アイテム %1").arg(k);
    case FieldId::CountryOwnedCity:
        return QStringLiteral("保有都市No %1").arg(k + 1);
    case FieldId::CityCultureLevel:
        return QStringLiteral("文化度 %1").arg(CultureCategoryName(k));
    case FieldId::CityRecruitable:
        return QStringLiteral("徴兵可能兵科 %1").arg(k);
    case FieldId::CityMemberGeneral:
        return QStringLiteral("所属将軍No %1").arg(k + 1);
    case FieldId::PlayCountry:
        return QStringLiteral("%1国目").arg(k + 1);
    default:
        return {};
    }
}

QString RecordNumberCaption(const QString &table)
{
    // Built once, on the first call, and only read after that. The keys must match the table keys
    // exactly, as value() answers an unknown one with an empty string.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("regions"), QStringLiteral("地域No")},
        {QStringLiteral("itemNames"), QStringLiteral("アイテムNo")},
        {QStringLiteral("troopTypes"), QStringLiteral("兵科No")},
        {QStringLiteral("countries"), QStringLiteral("国No")},
        {QStringLiteral("cities"), QStringLiteral("都市No")},
        {QStringLiteral("generals"), QStringLiteral("将軍No")},
        {QStringLiteral("standby"), QStringLiteral("待機No")},
        {QStringLiteral("queens"), QStringLiteral("后No")},
    };
    return captions.value(table);
}

QString FieldCaption(const QString &table, const QString &field)
{
    const CatalogueTable *t = FindCatalogueTable(table);
    // The lookup is made in the PK edition whatever file is loaded. An unknown table or field
    // leaves f null, which becomes an empty caption.
    const CatalogueField *f = t ? t->field(Edition::Pk, field) : nullptr;
    return f ? f->caption : QString();
}

QList<ValueEntry> FieldCodes(FieldId field)
{
    using namespace ValueCaptions;
    switch (field) {
    case FieldId::GeneralOriginRegion:
    case FieldId::QueenOriginRegion:
        return originRegions();
    case FieldId::GeneralDuty:
        // Duty and lifespan go through byIndex because the field holds the step's number and not
        // the stepped code; the lists returned directly keep their own codes.
        return byIndex(loyalties());
    case FieldId::GeneralLifespan:
        return byIndex(lifespans());
    case FieldId::GeneralRank:
        return ranks();
    case FieldId::GeneralAmbition:
        return ambitions();
    case FieldId::QueenCultureTrend:
        return cultureTendencies();
    case FieldId::QueenChild:
        return {{QStringLiteral("なし"), 0},
                {QStringLiteral("男の子"), 1},
                {QStringLiteral("女の子"), 2}};
    // Regions and cities share the caption 文化圏 but take their codes from separate lists, so these
    // two cases can't be merged as the origin regions are above.
    case FieldId::RegionCultureSphere:
        return cultureSpheres();
    case FieldId::CityCultureSphere:
        return cityCultureSpheres();
    case FieldId::TroopCategory:
        return troopCategories();
    case FieldId::PlaySeason:
        return seasons();
    // An empty list tells the caller that the field has no fixed codes, so a new combo box field
    // needs a case here.
    default:
        return {};
    }
}

QList<ValueEntry> FieldCodes(const QString &table, const QString &field)
{
    const CatalogueTable *t = FindCatalogueTable(table);
    const CatalogueField *f = t ? t->field(Edition::Pk, field) : nullptr;
    // The codes come from the catalogue entry and not from the switch above; a key that isn't
    // found looks the same as a field without codes.
    return f ? f->codes : QList<ValueEntry>();
}

} // namespace vz4
