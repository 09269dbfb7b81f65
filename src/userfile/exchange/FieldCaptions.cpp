#include "FieldCaptions.h"

#include <QHash>

#include <array>

namespace {

// The generals' skill boxes: skill[0] to skill[11].
const std::array<const char *, 12> kSkillCaptions = {
    "農業", "商業", "建設", "文化", "外交", "登用", "機動", "突撃", "連射", "火攻", "城攻", "伏兵",
};

// Captions of the single fields, by table then key.
const QHash<QString, QHash<QString, QString>> &singleCaptions()
{
    static const QHash<QString, QHash<QString, QString>> captions = {
        {QStringLiteral("regions"),
         {{QStringLiteral("no"), QStringLiteral("地域No")},
          {QStringLiteral("name"), QStringLiteral("地域名")},
          {QStringLiteral("cultureSphere"), QStringLiteral("文化圏")}}},
        {QStringLiteral("itemNames"),
         {{QStringLiteral("no"), QStringLiteral("アイテムNo")},
          {QStringLiteral("name"), QStringLiteral("文化アイテム")}}},
        {QStringLiteral("troopTypes"),
         {{QStringLiteral("no"), QStringLiteral("兵科No")},
          {QStringLiteral("name"), QStringLiteral("兵科名")},
          {QStringLiteral("category"), QStringLiteral("兵科系統")},
          {QStringLiteral("attack"), QStringLiteral("攻撃力")},
          {QStringLiteral("formationCost"), QStringLiteral("編成金")},
          {QStringLiteral("movement"), QStringLiteral("移動力")},
          {QStringLiteral("attackCount"), QStringLiteral("攻撃回数")}}},
        {QStringLiteral("countries"),
         {{QStringLiteral("no"), QStringLiteral("国No")},
          {QStringLiteral("name"), QStringLiteral("国名")},
          {QStringLiteral("kingNo"), QStringLiteral("国王No")}}},
        {QStringLiteral("cities"),
         {{QStringLiteral("no"), QStringLiteral("都市No")},
          {QStringLiteral("name"), QStringLiteral("都市名")},
          {QStringLiteral("ownerCountry"), QStringLiteral("所属国")},
          {QStringLiteral("scale"), QStringLiteral("規模")},
          {QStringLiteral("defence"), QStringLiteral("防御度")},
          {QStringLiteral("money"), QStringLiteral("金銭")},
          {QStringLiteral("food"), QStringLiteral("食料")},
          {QStringLiteral("soldiers"), QStringLiteral("兵士数")},
          {QStringLiteral("posX"), QStringLiteral("都市座標 X")},
          {QStringLiteral("posY"), QStringLiteral("都市座標 Y")},
          {QStringLiteral("cultureSphere"), QStringLiteral("文化圏")}}},
        {QStringLiteral("generals"),
         {{QStringLiteral("no"), QStringLiteral("将軍No")},
          {QStringLiteral("name"), QStringLiteral("名前")},
          {QStringLiteral("faceNo"), QStringLiteral("顔グラ")},
          {QStringLiteral("originRegion"), QStringLiteral("出身地域")},
          {QStringLiteral("location"), QStringLiteral("所在地")},
          {QStringLiteral("posX"), QStringLiteral("所在座標 X")},
          {QStringLiteral("posY"), QStringLiteral("所在座標 Y")},
          {QStringLiteral("grandfatherNo"), QStringLiteral("祖父")},
          {QStringLiteral("fatherNo"), QStringLiteral("父親")},
          {QStringLiteral("grudgeCountry"), QStringLiteral("恨み国No")},
          {QStringLiteral("birthYear"), QStringLiteral("生年")},
          {QStringLiteral("serviceYear"), QStringLiteral("仕官年")},
          {QStringLiteral("politics"), QStringLiteral("政治")},
          {QStringLiteral("combat"), QStringLiteral("戦闘")},
          {QStringLiteral("intellect"), QStringLiteral("知謀")},
          {QStringLiteral("loyalty"), QStringLiteral("忠誠")},
          {QStringLiteral("merit"), QStringLiteral("勲功")},
          {QStringLiteral("infantry"), QStringLiteral("歩兵")},
          {QStringLiteral("archery"), QStringLiteral("弓兵")},
          {QStringLiteral("cavalry"), QStringLiteral("騎馬")},
          {QStringLiteral("navy"), QStringLiteral("水軍")},
          {QStringLiteral("duty"), QStringLiteral("義理")},
          {QStringLiteral("lifespan"), QStringLiteral("寿命")},
          {QStringLiteral("rank"), QStringLiteral("身分")},
          {QStringLiteral("sonInLaw"), QStringLiteral("婿将軍")},
          {QStringLiteral("ambition"), QStringLiteral("野心")}}},
        {QStringLiteral("standby"),
         {{QStringLiteral("no"), QStringLiteral("待機No")},
          {QStringLiteral("generalNo"), QStringLiteral("将軍No")},
          {QStringLiteral("generalName"), QStringLiteral("名前")},
          {QStringLiteral("appearanceYear"), QStringLiteral("登場年")},
          {QStringLiteral("appearanceCity"), QStringLiteral("登場都市No")}}},
        {QStringLiteral("queens"),
         {{QStringLiteral("no"), QStringLiteral("后No")},
          {QStringLiteral("name"), QStringLiteral("名前")},
          {QStringLiteral("faceNo"), QStringLiteral("顔グラ")},
          {QStringLiteral("originRegion"), QStringLiteral("出身地域")},
          {QStringLiteral("husbandNo"), QStringLiteral("夫将軍No")},
          {QStringLiteral("fatherNo"), QStringLiteral("父将軍No")},
          {QStringLiteral("cultureTrend"), QStringLiteral("文化傾向")},
          {QStringLiteral("marriageYear"), QStringLiteral("結婚年")},
          {QStringLiteral("child"), QStringLiteral("懐妊情報")}}},
        {QStringLiteral("playDate"),
         {{QStringLiteral("year"), QStringLiteral("プレイ年月（年）")},
          {QStringLiteral("season"), QStringLiteral("プレイ年月（月）")}}},
    };
    return captions;
}

// "skill[3]" as ("skill", 3); none for a key without an index.
bool splitIndexed(const QString &key, QString &base, int &index)
{
    const qsizetype open = key.indexOf(u'[');
    if (open < 0 || !key.endsWith(u']')) {
        return false;
    }
    bool ok = false;
    index = key.mid(open + 1, key.size() - open - 2).toInt(&ok);
    base = key.left(open);
    return ok;
}

// A list whose codes step as the byte's bits do, by the value the field holds.
QList<ValueEntry> byIndex(const QList<ValueEntry> &list)
{
    QList<ValueEntry> out;
    for (qsizetype k = 0; k < list.size(); ++k) {
        out.append({list[k].caption, int(k)});
    }
    return out;
}

} // namespace

QString FieldCaption(const QString &table, const QString &field)
{
    const QString single = singleCaptions().value(table).value(field);
    if (!single.isEmpty()) {
        return single;
    }
    QString base;
    int k = 0;
    if (table == QLatin1String("playDate") && field == QLatin1String("no")) {
        return {};
    }
    if (!splitIndexed(field, base, k)) {
        return {};
    }
    if (table == QLatin1String("generals") && base == QLatin1String("skill") && k >= 0 &&
        k < int(kSkillCaptions.size())) {
        return QString::fromUtf8(kSkillCaptions[size_t(k)]);
    }
    if (table == QLatin1String("countries") && base == QLatin1String("item")) {
        return QStringLiteral("文化アイテム %1").arg(k);
    }
    if (table == QLatin1String("countries") && base == QLatin1String("ownedCity")) {
        return QStringLiteral("保有都市No %1").arg(k + 1);
    }
    if (table == QLatin1String("cities") && base == QLatin1String("cultureLevel")) {
        return QStringLiteral("文化度 %1").arg(CultureCategoryName(k));
    }
    if (table == QLatin1String("cities") && base == QLatin1String("recruitable")) {
        return QStringLiteral("徴兵可能兵科 %1").arg(k);
    }
    if (table == QLatin1String("cities") && base == QLatin1String("memberGeneral")) {
        return QStringLiteral("所属将軍No %1").arg(k + 1);
    }
    if (table == QLatin1String("playCountries") && base == QLatin1String("country")) {
        return QStringLiteral("%1国目").arg(k + 1);
    }
    return {};
}

QList<ValueEntry> FieldCodes(const QString &table, const QString &field)
{
    using namespace ValueCaptions;
    const bool general = table == QLatin1String("generals");
    const bool queen = table == QLatin1String("queens");
    if ((general || queen) && field == QLatin1String("originRegion")) {
        return originRegions();
    }
    if (general && field == QLatin1String("duty")) {
        return byIndex(loyalties());
    }
    if (general && field == QLatin1String("lifespan")) {
        return byIndex(lifespans());
    }
    if (general && field == QLatin1String("rank")) {
        return ranks();
    }
    if (general && field == QLatin1String("ambition")) {
        return ambitions();
    }
    if (queen && field == QLatin1String("cultureTrend")) {
        return cultureTendencies();
    }
    if (queen && field == QLatin1String("child")) {
        return {{QStringLiteral("なし"), 0},
                {QStringLiteral("男の子"), 1},
                {QStringLiteral("女の子"), 2}};
    }
    if (table == QLatin1String("regions") && field == QLatin1String("cultureSphere")) {
        return cultureSpheres();
    }
    if (table == QLatin1String("cities") && field == QLatin1String("cultureSphere")) {
        return cityCultureSpheres();
    }
    if (table == QLatin1String("troopTypes") && field == QLatin1String("category")) {
        return troopCategories();
    }
    if (table == QLatin1String("playDate") && field == QLatin1String("season")) {
        return seasons();
    }
    return {};
}
