/*
 * Shows one country at a time and writes edits back: its name, king number, 80 item check boxes on
 * two tabs and 80 city slots on a third. buildControls() makes the controls and stores the
 * pointers that the other methods use, so it has to run before them. showRecord() copies a
 * CountryRecord into the controls, and commitRecord() copies the king, items and cities back. The
 * name takes another way, through setRecordName(). Item bits and check boxes share one numbering:
 * item i is bit i mod 8 of byte i div 8.
 */
#include "CountryPage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "pages/ComboEntries.h"
#include "pages/FormControls.h"
#include "pages/OutOfRangeTip.h"
#include "pages/PageContext.h"
#include "pages/RecordNameLabel.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vz4 {

using namespace FormControls;

namespace {

// The item captions shown until the first load gives the file's own.
constexpr std::array<const char *, CountryPage::kItems> kDesignItemNames = {
    "二圃制",       "三圃制",        "チャンパ米", "斉民要術",   "有輪犂",     "播種器",
    "牧羊犬",       "蒙古牛",        "メリノー種", "ｱﾙﾌｧﾙﾌｧ",    "馬術便覧",   "火薬",
    "攻城塔",       "ギリシア火",    "クロスボウ", "投石機",     "震天雷",     "ﾌﾟﾚｰﾄｱｰﾏｰ",
    "孫子の兵法書", "軍事概要",      "ガリア戦記", "英雄伝",     "ﾊﾝﾆﾊﾞﾙ戦記", "ｴﾊﾟﾐﾉﾝﾀﾞｽの陣形術",
    "ジハード",     "羅針盤",        "燈台",       "ｱｽﾄﾛﾗｰﾍﾞ",   "天文学",     "占星術",
    "船尾舵",       "大三角帆",      "ﾋﾞｻﾞﾝﾂ建築", "ﾛﾏﾈｽｸ建築",  "城郭建築",   "石窟寺院",
    "寝殿造り",     "ミナレット",    "木版印刷",   "活版印刷",   "朱子学",     "製紙法",
    "アラビア数字", "代数学",        "算盤の書",   "ﾛｰﾏ法大全",  "天文台",     "博物誌",
    "ロングボウ",   "フレスコ画",    "イコン",     "絵巻物",     "モザイク画", "七宝焼き",
    "山水画",       "ｸﾒｰﾙ美術",      "琵琶",       "二胡",       "シタール",   "馬頭琴",
    "リュート",     "バラライカ",    "バグパイプ", "医学典範",   "薬学",       "外科手術",
    "傷寒論",       "ｶﾞﾚﾉｽの医学書", "解剖学",     "ｱｰﾕﾙｳﾞｪｰﾀﾞ", "医心方",     "朝鮮人参",
    "ﾐﾆｱﾁｭｰﾙ",      "紡績機",        "錬金術",     "煉丹術",     "水力砕鉱機", "夢渓筆談",
    "ペルシア絨毯", "藍染め",
};

constexpr int kItemsPerColumn = 12;
constexpr int kCitiesPerRow = 10;

// chkItem1(0) .. chkItem10(7): item i is element i mod 8 of array i div 8 + 1.
QString itemBoxName(int item)
{
    // Item 13 gives array chkItem2, element 5, since 13 / 8 + 1 = 2 and 13 % 8 = 5.
    return element(QStringLiteral("chkItem%1").arg(item / 8 + 1), item % 8);
}

} // namespace

CountryPage::CountryPage(UserPrompts &prompts, QWidget *parent)
    : ListPage(QStringLiteral("国情報"), QStringLiteral("fraCountryInfo"), WriteTarget::Countries,
               prompts, parent)
{}

void CountryPage::buildControls()
{
    // makeList() takes over the pointer, so the plain one is kept first. It has the concrete type
    // because showRenamedEntry() needs setEditText(), which EntryList does not supply through an
    // override.
    auto entries = std::make_unique<ComboEntries>(QStringLiteral("cmbCountryInfo"), this);
    m_countries = entries.get();
    makeList(std::move(entries), QStringLiteral("txtCountryInfoIndex"));
    m_name = nameBox(QStringLiteral("txtCountryName"), this);
    bindField(m_name, FieldId::CountryName);
    m_rename = button(QStringLiteral("cmdCountryChange"), QStringLiteral("変更"), this);
    roomForName(m_name, NameLimit::kCountry);
    m_king = CreateNumericField(Uct::Kokuou, this);
    // The label gets a function rather than a model pointer, so each call asks the page for the
    // model it has at that time.
    m_kingName = new RecordNameLabel(
        m_king, NamedTable::Generals, [this]() -> const ScenarioModel * { return model(); }, this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab2"));
    // Items 0 to 47 in four columns of 12, items 48 to 79 in columns of 12, 12 and 8.
    m_tabs->addTab(buildItemTab(0, {12, 12, 12, 12}), QStringLiteral("文化アイテム1"));
    // The column count of 0 leaves the fourth column empty. The counts must not run past the last
    // item: 48 + 12 + 12 + 8 = 80 = kItems.
    m_tabs->addTab(buildItemTab(48, {12, 12, 8, 0}), QStringLiteral("文化アイテム2"));
    m_tabs->addTab(buildCityTab(), QStringLiteral("保有都市No"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_countries->widget(), 0, 0, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lblCountryName"), m_name, this), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_rename, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("lblKokuou"), m_king, this), 2, 0);
    grid->addWidget(m_king, 2, 1);
    grid->addWidget(m_kingName, 2, 2);
    grid->addWidget(writeBox(), 2, 3);
    grid->addWidget(m_tabs, 3, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);

    connectRename(m_name, m_rename);
}

QWidget *CountryPage::buildItemTab(int firstItem, const std::array<int, 4> &columns)
{
    auto *tab = new QWidget(m_tabs);
    auto *grid = new QGridLayout(tab);
    // The item number runs on from column to column, filling each from top to bottom. On the
    // second tab item 48 heads the first column and item 60 the second.
    int item = firstItem;
    for (int column = 0; column < int(columns.size()); ++column) {
        for (int row = 0; row < columns[size_t(column)]; ++row, ++item) {
            m_items[size_t(item)] =
                checkBox(itemBoxName(item), QString::fromUtf8(kDesignItemNames[size_t(item)]), tab);
            bindField(m_items[size_t(item)], FieldId::CountryItem);
            grid->addWidget(m_items[size_t(item)], row, column);
        }
    }
    // Row 12 lies below the longest column and takes the spare height, so the boxes stay together
    // at the top.
    grid->setRowStretch(kItemsPerColumn, 1);
    return tab;
}

QWidget *CountryPage::buildCityTab()
{
    auto *tab = new QWidget(m_tabs);
    auto *grid = new QGridLayout(tab);
    // Each slot's field with the name of its city under it.
    const auto names = [this]() -> const ScenarioModel * { return model(); };
    for (int slot = 0; slot < kCitySlots; ++slot) {
        m_cities[size_t(slot)] = CreateNumericField(Uct::HoyuCity, tab, slot);
        auto *name = new RecordNameLabel(m_cities[size_t(slot)], NamedTable::Cities, names, tab);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_cityNames[size_t(slot)] = name;
        auto *cell = new QVBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(m_cities[size_t(slot)]);
        cell->addWidget(name);
        // Slots fill the grid row by row: slot 23 goes to row 2, column 3.
        grid->addLayout(cell, slot / kCitiesPerRow, slot % kCitiesPerRow);
    }
    // 80 / 10 = 8 is the first row after the slots, which use rows 0 to 7.
    grid->setRowStretch(kCitySlots / kCitiesPerRow, 1);
    return tab;
}

void CountryPage::applyCaptions(const PageContext &context)
{
    for (int item = 0; item < kItems; ++item) {
        // Qt's value() gives an empty text for a missing entry, so a short name table leaves blank
        // captions instead of reading past its end.
        m_items[size_t(item)]->setText(context.itemNames.value(item));
    }
}

int CountryPage::recordCount() const
{
    return Layout::kCountryCount;
}

QString CountryPage::recordName(int record) const
{
    // Needs a model to be present and a record from 0 to recordCount() - 1, as neither is checked
    // here.
    return model()->countries[record].name;
}

void CountryPage::setRecordName(int record, const QString &name)
{
    model()->countries[record].name = name;
}

int CountryPage::nameLimit() const
{
    return NameLimit::kCountry;
}

bool CountryPage::isListed(int record) const
{
    // A country with an empty name is kept out of the list.
    return !recordName(record).isEmpty();
}

std::optional<int> CountryPage::recordForEntry(int row) const
{
    // The entry carries its country's number, so two countries of one name
    // are each shown as themselves.
    return list().record(row);
}

void CountryPage::showRecord(int record)
{
    const CountryRecord &country = model()->countries[record];
    m_name->setText(country.name);
    OutOfRangeTip::show(m_king, record, country.kingNo);
    // The shift binds tighter than the &, so the item's bit moves to position 0 before it is
    // masked. Item 13 is bit 5 of byte 1.
    for (int item = 0; item < kItems; ++item) {
        m_items[size_t(item)]->setChecked(country.items[size_t(item / 8)] >> (item % 8) & 1);
    }
    for (int slot = 0; slot < kCitySlots; ++slot) {
        OutOfRangeTip::show(m_cities[size_t(slot)], record, country.ownedCities[size_t(slot)]);
    }
    // Comes last because the names belong to the numbers just put into the fields.
    refreshNames();
}

void CountryPage::refreshNames()
{
    m_kingName->refresh();
    for (RecordNameLabel *name : m_cityNames) {
        name->refresh();
    }
}

void CountryPage::commitRecord(int record)
{
    CountryRecord &country = model()->countries[record];
    // The value is rounded to a whole number before it is narrowed to 16 bits. The cities below
    // are narrowed to 8 bits, which hold 0 to 255.
    country.kingNo = static_cast<qint16>(RoundValue(m_king->value()));
    for (size_t byte = 0; byte < country.items.size(); ++byte) {
        // Each byte is built anew from zero, so an unchecked box clears its bit. Boxes 0 and 3
        // checked give 1 + 8 = 9. The index below stays inside m_items only while the record has
        // at most kItems / 8 = 10 item bytes.
        quint8 bits = 0;
        for (int k = 0; k < 8; ++k) {
            if (m_items[byte * 8 + size_t(k)]->isChecked()) {
                bits |= quint8(1u << k);
            }
        }
        country.items[byte] = bits;
    }
    for (int slot = 0; slot < kCitySlots; ++slot) {
        country.ownedCities[size_t(slot)] =
            static_cast<quint8>(RoundValue(m_cities[size_t(slot)]->value()));
    }
}

void CountryPage::clearControls()
{
    // The number fields and check boxes are not touched here.
    m_name->clear();
    refreshNames();
}

void CountryPage::showRenamedEntry(int record, const QString &name)
{
    // ComboEntries::setText() keeps the old edit text when an entry is renamed, and an entry
    // counts as selected only while the two texts agree. That is why the edit text is set
    // separately, after the base class has done its part.
    ListPage::showRenamedEntry(record, name);
    // The combo's text becomes the new name, which runs the selection
    // handling: the country is committed and shown again under its new name.
    m_countries->setEditText(name);
}

} // namespace vz4
