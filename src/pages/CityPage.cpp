/*
 * Shows one city record of the scenario model in three inner tabs and writes the edited values
 * back. buildControls makes the controls that the other methods use, so it has to come first;
 * showRecord then copies a record into the controls and commitRecord copies them back. A change of
 * the defence text also updates the scale box, which makes the order of assignments matter in
 * showRecord and clearControls. The fields of the second tab are made at its first visit, and
 * m_members[0] being null marks that they do not exist yet.
 */
#include "CityPage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"
#include "pages/FormControls.h"
#include "pages/LayoutSettle.h"
#include "pages/ListBoxEntries.h"
#include "pages/OutOfRangeTip.h"
#include "pages/PageContext.h"
#include "pages/RecordNameLabel.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vz4 {

using namespace FormControls;

namespace {

// Money, food and soldiers: unsigned 16-bit in the file, capped lower on the page.
struct AmountField
{
    const NumericFieldEntry &entry;
    qint32 CityRecord::*member;
};
// m_amounts[i] is the control for entry i here; building, showing, setting to the maximum and
// committing all rely on this order.
const std::array<AmountField, 3> kAmounts = {{
    {Uct::Money, &CityRecord::money},
    {Uct::Food, &CityRecord::food},
    {Uct::Heiryoku, &CityRecord::soldiers},
}};

// The culture levels stand in two columns of five.
constexpr int kCultureRows = 5;
// The member slots stand in 15 rows of 5.
constexpr int kMemberColumns = 5;

// The captions of the troop-type boxes until a load gives the file's names:
// chkHeika1(k), chkHeika2(k), chkHeika3(k) stand for troop types k, 8 + k, 16 + k.
// clang-format off
constexpr std::array<std::array<const char *, CityPage::kTroopBits>, CityPage::kTroopBytes>
    kDesignTroopNames = {{
        {"軽歩兵", "重歩兵", "長槍兵", "僧兵", "バイキング", "アサシン", "十字軍", "短弓兵"},
        {"長弓兵", "弩弓兵", "槍騎兵", "突撃騎兵", "騎士", "軽弓騎兵", "狩猟騎兵", "武士"},
        {"蒙古騎兵", "駱駝兵", "象兵", "投石機", "火砲兵", "火炎放射器", "攻城塔", "ガーター騎士"},
    }};
// clang-format on

// The box that only the PK edition has: troop type 23, chkHeika3(7).
constexpr int kPkOnlyByte = 2;
constexpr int kPkOnlyBit = 7;

// A frame at its own size in the top left corner of tab.
QGroupBox *cornerFrame(const QString &caption, QWidget *tab)
{
    auto *outer = new QGridLayout(tab);
    auto *frame = new QGroupBox(caption, tab);
    outer->addWidget(frame, 0, 0);
    // The empty second row and column take the surplus space; without them the frame would be
    // stretched over the tab.
    outer->setRowStretch(1, 1);
    outer->setColumnStretch(1, 1);
    return frame;
}

QString troopBoxName(int byte)
{
    return QStringLiteral("chkHeika%1").arg(byte + 1);
}

} // namespace

CityPage::CityPage(UserPrompts &prompts, QWidget *parent)
    : ListPage(QStringLiteral("都市情報"), QStringLiteral("fraCity"), WriteTarget::Cities, prompts,
               parent)
{}

void CityPage::buildControls()
{
    auto entries = std::make_unique<ListBoxEntries>(QStringLiteral("lstCity"), this);
    // The reference is taken before the move: entries is null afterwards, while the filter and
    // holdWhole still need the object. It stays valid because the list now belongs to the page.
    ListBoxEntries &cities = *entries;
    makeList(std::move(entries), QStringLiteral("txtCityIndex"));
    QLineEdit *filter = makeFilter(QStringLiteral("txtCityFilter"), cities);
    cities.holdWhole(widestName(NameLimit::kCity));
    // The frame's hidden name box, beside the index box.
    textBox(QStringLiteral("txtCityName"), this)->setVisible(false);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildCityTab(), QStringLiteral("都市情報1"));
    m_tabs->addTab(buildMemberTab(), QStringLiteral("都市情報2"));
    m_tabs->addTab(buildTroopTab(), QStringLiteral("都市情報3"));

    // The list under its label with the write box, then the inner tabs.
    auto *columns = new QHBoxLayout(this);
    auto *listColumn = new QVBoxLayout;
    columns->addLayout(listColumn);
    QLabel *caption = label(QStringLiteral("lblCity"), QStringLiteral("都市"), this);
    caption->setBuddy(list().widget());
    listColumn->addWidget(caption);
    listColumn->addWidget(filter);
    listColumn->addWidget(list().widget(), 1);
    listColumn->addWidget(writeBox());
    columns->addWidget(m_tabs, 1);

    // The connections come after the tabs because buildCityTab and buildCultureFrame make the
    // controls named here. Connecting a null sender would only log a warning, and the button or
    // field would then do nothing.
    connectRename(m_name, m_rename);
    connect(m_defence, &uctUDText::Change, this, &CityPage::followDefence);
    connect(m_maxAmounts, &QPushButton::clicked, this, &CityPage::setMaxAmounts);
    connect(m_maxCulture, &QPushButton::clicked, this, &CityPage::setMaxCulture);
}

QWidget *CityPage::buildCityTab()
{
    auto *tab = new QWidget(m_tabs);
    m_name = nameBox(QStringLiteral("txtCityNameEdit"), tab);
    roomForName(m_name, NameLimit::kCity);
    m_rename = button(QStringLiteral("cmdCityChange"), QStringLiteral("名前変更"), tab);
    m_owner = CreateValueCombo(QStringLiteral("cmbCountry"), tab);
    m_number = shownNumberBox(QStringLiteral("txtCityNo"), tab);
    m_scale = shownNumberBox(QStringLiteral("txtKibo"), tab);
    m_defence = CreateNumericField(Uct::Bougyodo, tab);
    m_posX = shownNumberBox(QStringLiteral("txtCityXZahyo"), tab);
    m_posY = shownNumberBox(QStringLiteral("txtCityYZahyo"), tab);
    m_sphere = CreateFixedListCombo(FixedList::Bunkaken, tab);
    bindField(m_name, FieldId::CityName);
    bindField(m_owner, FieldId::CityOwner);
    bindField(m_scale, FieldId::CityScale);
    bindField(m_posX, FieldId::CityPosX);
    bindField(m_posY, FieldId::CityPosY);
    bindField(m_sphere, FieldId::CityCultureSphere);
    m_maxAmounts = button(QStringLiteral("cmdCity"), QStringLiteral("Max"), tab);

    // The city's fields on the left, its culture levels on the right.
    auto *columns = new QHBoxLayout(tab);
    auto *grid = new QGridLayout;
    columns->addLayout(grid);
    columns->addWidget(buildCultureFrame(tab), 0, Qt::AlignTop);
    columns->addStretch(1);
    // row is the grid line being filled. The two caption helpers place their label on it without
    // moving on; the last widget of each line advances it with row++, and the loop over the
    // amounts does so in its header.
    int row = 0;
    const auto caption = [&](const QString &name, const char *text) {
        grid->addWidget(label(name, QString::fromUtf8(text), tab), row, 0);
    };
    const auto fieldCaption = [&](const QString &name, const QWidget *field) {
        grid->addWidget(fieldLabel(name, field, tab), row, 0);
    };
    fieldCaption(QStringLiteral("lblCityNameEdit"), m_name);
    grid->addWidget(m_name, row, 1, 1, 2);
    grid->addWidget(m_rename, row++, 3);
    fieldCaption(QStringLiteral("lblCountry"), m_owner);
    grid->addWidget(m_owner, row++, 1, 1, 3);
    caption(QStringLiteral("lblCityNo"), "都市No");
    grid->addWidget(m_number, row, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lblKibo"), m_scale, tab), row, 2);
    grid->addWidget(m_scale, row++, 3);
    fieldCaption(labelFor(Uct::Bougyodo.name), m_defence);
    grid->addWidget(m_defence, row, 1);
    grid->addWidget(label(labelFor(Uct::Bougyodo.name) + QStringLiteral("Range"),
                          RangeCaption(Uct::Bougyodo), tab),
                    row++, 2);
    for (size_t i = 0; i < kAmounts.size(); ++i, ++row) {
        const AmountField &f = kAmounts[i];
        m_amounts[i] = CreateNumericField(f.entry, tab);
        fieldCaption(labelFor(f.entry.name), m_amounts[i]);
        grid->addWidget(m_amounts[i], row, 1);
        grid->addWidget(
            label(labelFor(f.entry.name) + QStringLiteral("Range"), RangeCaption(f.entry), tab),
            row, 2);
    }
    caption(QStringLiteral("lblCityZahyo"), "都市座標");
    grid->addWidget(m_posX, row, 1);
    grid->addWidget(m_posY, row++, 2);
    fieldCaption(QStringLiteral("lblBunkaken"), m_sphere);
    grid->addWidget(m_sphere, row++, 1, 1, 3);
    grid->addWidget(m_maxAmounts, row++, 1);
    // row now stands one past the last line, so this empty line takes the surplus height and the
    // fields stay together at the top.
    grid->setRowStretch(row, 1);
    return tab;
}

QGroupBox *CityPage::buildCultureFrame(QWidget *parent)
{
    auto *frame = new QGroupBox(QStringLiteral("文化度"), parent);
    frame->setObjectName(QStringLiteral("fraBunkado"));
    auto *layout = new QVBoxLayout(frame);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);
    // 農耕 .. 航海 on the left (0 to 4), 建築 .. 工芸 on the right (5 to 9).
    std::array<QGridLayout *, kCultureLevels / kCultureRows> grids{};
    for (QGridLayout *&grid : grids) {
        grid = new QGridLayout;
        columns->addLayout(grid);
    }
    for (int j = 0; j < kCultureLevels; ++j) {
        // Level 7 goes to grid 7 / 5 = 1, the right column, at row 7 % 5 = 2.
        QGridLayout *grid = grids[size_t(j / kCultureRows)];
        const int row = j % kCultureRows;
        m_culture[size_t(j)] = CreateNumericField(Uct::Bunkado, frame, j);
        // Three digits stay readable when the tab is narrow.
        m_culture[size_t(j)]->setMinimumWidth(m_culture[size_t(j)]->sizeHint().width());
        grid->addWidget(
            label(element(QStringLiteral("lblBunkado"), j), CultureCategoryName(j), frame), row, 0);
        grid->addWidget(m_culture[size_t(j)], row, 1);
        grid->addWidget(
            label(element(QStringLiteral("lblBunkadoRange"), j), RangeCaption(Uct::Bunkado), frame),
            row, 2);
    }
    m_maxCulture = button(QStringLiteral("cmdBunkado"), QStringLiteral("Max"), frame);
    layout->addWidget(m_maxCulture, 0, Qt::AlignRight);
    return frame;
}

QWidget *CityPage::buildMemberTab()
{
    m_memberTab = new QWidget(m_tabs);
    // The tab starts as an empty widget, and its fields are made when it first becomes the current
    // tab. The signal comes again at each later visit, which makeMemberTab has to bear.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_memberTab) {
            makeMemberTab();
        }
    });
    return m_memberTab;
}

void CityPage::makeMemberTab()
{
    // The first slot's field is set as soon as the loop below starts, so it serves as the mark
    // that the tab has been made. Without this test each visit would add another frame.
    if (m_members[0]) {
        return;
    }
    QGroupBox *frame = cornerFrame(QStringLiteral("所属将軍No"), m_memberTab);
    frame->setObjectName(QStringLiteral("fraSyozokuBNo"));
    auto *grid = new QGridLayout(frame);
    // Each slot's field with the name of its general beside it.
    for (int j = 0; j < kMemberSlots; ++j) {
        m_members[size_t(j)] = memberField(frame, j);
        m_memberNames[size_t(j)] = memberName(m_members[size_t(j)], frame);
        // Each slot takes two grid columns, one for the field and one for the name. Slot 7 stands
        // in row 7 / 5 = 1, with its field in column 2 * (7 % 5) = 4 and its name in column 5.
        const int column = 2 * (j % kMemberColumns);
        grid->addWidget(m_members[size_t(j)], j / kMemberColumns, column);
        grid->addWidget(m_memberNames[size_t(j)], j / kMemberColumns, column + 1);
    }
    // Calls to showMembers before this point returned at once, so the record shown has to be
    // filled in now. Otherwise the new fields would keep their starting values, and commitRecord,
    // which now finds them, would write those over the city's members.
    showMembers();
    adoptControls();
    SettleLayouts(m_memberTab);
}

uctUDText *CityPage::memberField(QWidget *parent, int slot)
{
    uctUDText *field = CreateNumericField(Uct::SyozokuBNo, parent, slot);
    // Three digits stay readable beside the names.
    field->setMinimumWidth(field->minimumSizeHint().width() +
                           field->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    return field;
}

RecordNameLabel *CityPage::memberName(uctUDText *field, QWidget *parent)
{
    // The callback asks the page for its model at each call instead of holding the pointer that
    // was current when the label was made.
    auto *name = new RecordNameLabel(
        field, NamedTable::Generals, [this]() -> const ScenarioModel * { return model(); }, parent);
    name->setMinimumWidth(name->longestNameWidth());
    return name;
}

QWidget *CityPage::buildTroopTab()
{
    auto *tab = new QWidget(m_tabs);
    QGroupBox *frame = cornerFrame(QStringLiteral("徴兵可能兵科"), tab);
    frame->setObjectName(QStringLiteral("fraChoheiHeika"));
    // One column per recruitable byte.
    auto *columns = new QHBoxLayout(frame);
    for (int byte = 0; byte < kTroopBytes; ++byte) {
        auto *column = new QVBoxLayout;
        columns->addLayout(column);
        for (int k = 0; k < kTroopBits; ++k) {
            QCheckBox *box =
                checkBox(element(troopBoxName(byte), k),
                         QString::fromUtf8(kDesignTroopNames[size_t(byte)][size_t(k)]), frame);
            // All boxes are bound to the one field, since the record keeps them together as the
            // bits of recruitable.
            bindField(box, FieldId::CityRecruitable);
            m_troops[size_t(byte)][size_t(k)] = box;
            column->addWidget(box);
        }
        column->addStretch(1);
    }
    return tab;
}

void CityPage::fillPageValueLists()
{
    // The fill leaves no entry selected, so the city's sphere has to be selected again by
    // showRecord.
    FillFixedList(m_sphere, FixedList::Bunkaken);
}

void CityPage::rebuildOwnLists(const PageContext &context)
{
    // Replacing the countries also drops the selected owner. Until showRecord selects one again,
    // commitRecord finds no code and keeps the owner stored in the record.
    FillCombo(m_owner, context.countries);
}

void CityPage::applyCaptions(const PageContext &context)
{
    // Troop type t is bit t % 8 of byte t / 8: type 13 is byte 1, bit 5. Boxes from troopTypes
    // upwards are not touched and keep the caption they had.
    const int troopTypes = Layout::troopTypeCount(edition());
    for (int t = 0; t < troopTypes; ++t) {
        m_troops[size_t(t / kTroopBits)][size_t(t % kTroopBits)]->setText(
            context.troopTypeNames.value(t));
    }
    // The plain edition has no troop type 23: its box is hidden, and its bit
    // is still shown and committed as read.
    m_troops[kPkOnlyByte][kPkOnlyBit]->setVisible(edition() == Edition::Pk);
}

void CityPage::showFileValid(bool valid)
{
    // The colour is read from the active group, so the result does not depend on whether the
    // window has the focus at that moment.
    const QColor colour =
        QApplication::palette().color(QPalette::Active, valid ? QPalette::Base : QPalette::Button);
    // Each load tells the page again; the fields keep the colour they were given.
    if (colour == m_validityColour) {
        return;
    }
    m_validityColour = colour;
    QWidget *listBox = list().widget();
    // The list's own palette is copied and only its Base role replaced, which keeps its other
    // colours.
    QPalette palette = listBox->palette();
    palette.setColor(QPalette::Base, colour);
    listBox->setPalette(palette);
    m_defence->setBackColor(colour);
    for (uctUDText *field : m_amounts) {
        field->setBackColor(colour);
    }
    for (uctUDText *field : m_culture) {
        field->setBackColor(colour);
    }
}

int CityPage::recordCount() const
{
    return Layout::kCityCount;
}

QString CityPage::recordName(int record) const
{
    // Neither the model nor the index is tested here: a model has to be present, and record has to
    // lie between 0 and recordCount() - 1. The same holds for setRecordName, showRecord and
    // commitRecord.
    return model()->cities[size_t(record)].name;
}

void CityPage::setRecordName(int record, const QString &name)
{
    model()->cities[size_t(record)].name = name;
}

int CityPage::nameLimit() const
{
    return NameLimit::kCity;
}

bool CityPage::isListed(int record) const
{
    // A city without a name is left out of the list but keeps its place in the model, so a row of
    // the list and a record number need not be equal.
    return !recordName(record).isEmpty();
}

// Runs after each change of the defence text, whether it was typed, stepped or set by showRecord,
// setMaxAmounts or clearControls. It changes only the scale box; the record gets the new scale in
// commitRecord.
void CityPage::followDefence()
{
    // The defence shown may carry a fraction typed into it; its whole hundreds count.
    m_scale->setText(QString::number(CityScaleForDefence(int(std::floor(m_defence->value())))));
}

void CityPage::setMaxAmounts()
{
    // If this changes the defence text, followDefence brings the scale box along. The record
    // itself is not touched until commitRecord.
    m_defence->setValue(Uct::Bougyodo.range.max);
    for (size_t i = 0; i < kAmounts.size(); ++i) {
        m_amounts[i]->setValue(kAmounts[i].entry.range.max);
    }
}

void CityPage::setMaxCulture()
{
    // Fills the controls only, as setMaxAmounts does.
    for (uctUDText *field : m_culture) {
        field->setValue(Uct::Bunkado.range.max);
    }
}

void CityPage::showRecord(int record)
{
    const CityRecord &city = model()->cities[size_t(record)];
    m_number->setText(QString::number(city.cityNo));
    // The stored scale stays unless the defence shown changes its text.
    m_scale->setText(QString::number(city.scale));
    // The scale box has to be set before this line. If the field already shows 300 and the new
    // city also has 300, no Change comes and the stored scale stays; if the text changes,
    // followDefence replaces the scale with the one that follows from the defence.
    OutOfRangeTip::show(m_defence, record, city.defence);
    for (size_t i = 0; i < kAmounts.size(); ++i) {
        OutOfRangeTip::show(m_amounts[i], record, city.*(kAmounts[i].member));
    }
    m_posX->setText(QString::number(city.posX));
    m_posY->setText(QString::number(city.posY));
    m_name->setText(city.name);
    for (int j = 0; j < kCultureLevels; ++j) {
        OutOfRangeTip::show(m_culture[size_t(j)], record, city.cultureLevel[size_t(j)]);
    }
    // A code that no entry carries leaves the combo empty. commitRecord then finds no selected
    // code and keeps the stored one, so an unknown owner or sphere survives being shown and
    // committed.
    SelectCode(m_owner, city.ownerCountry);
    // showMembers goes by shownRecord() and not by record, so it relies on the page already
    // counting this city as the one shown.
    showMembers();
    SelectCode(m_sphere, city.cultureSphere);
    for (int byte = 0; byte < kTroopBytes; ++byte) {
        for (int k = 0; k < kTroopBits; ++k) {
            // The shift binds tighter than the &, so this tests bit k. A value of 5 in byte 1
            // checks boxes 0 and 2, which are troop types 8 and 10.
            m_troops[size_t(byte)][size_t(k)]->setChecked(city.recruitable[size_t(byte)] >> k & 1);
        }
    }
}

// The member tab shows the city shown, or nothing when none is; while its
// fields are not made yet, it shows that once they are.
void CityPage::showMembers()
{
    if (!m_members[0]) {
        return;
    }
    // A negative number means that no city is shown; the model is not read then.
    const int k = shownRecord();
    for (int j = 0; j < kMemberSlots; ++j) {
        if (k >= 0) {
            OutOfRangeTip::show(m_members[size_t(j)], k,
                                model()->cities[size_t(k)].memberGeneral[size_t(j)]);
        } else {
            m_members[size_t(j)]->setValue(0);
        }
        // The name is refreshed even when the number stays the same, as the same number can stand
        // for another general once the model has changed.
        m_memberNames[size_t(j)]->refresh();
    }
}

void CityPage::commitRecord(int record)
{
    // The city number, the coordinates and the name are not written here; a name reaches the
    // record through setRecordName.
    CityRecord &city = model()->cities[size_t(record)];
    // The scale is what the scale box shows: the scale that follows the
    // defence shown, or the stored one when the defence text did not change.
    bool ok = false;
    const int scale = m_scale->text().toInt(&ok);
    // An empty or unreadable box leaves the stored scale as it is. The bounds are those of a
    // quint8: without them 256 would be stored as 0.
    if (ok && scale >= 0 && scale <= 255) {
        city.scale = quint8(scale);
    }
    // The numbers shown, a stored number outside a range at its bound; every
    // field's range fits its width in the file.
    city.defence = static_cast<qint16>(RoundValue(m_defence->value()));
    for (size_t i = 0; i < kAmounts.size(); ++i) {
        city.*(kAmounts[i].member) = static_cast<qint32>(RoundValue(m_amounts[i]->value()));
    }
    for (int j = 0; j < kCultureLevels; ++j) {
        city.cultureLevel[size_t(j)] =
            static_cast<quint8>(RoundValue(m_culture[size_t(j)]->value()));
    }
    // Member fields not made yet showed nothing: the city keeps what it holds.
    for (int j = 0; m_members[0] && j < kMemberSlots; ++j) {
        city.memberGeneral[size_t(j)] =
            static_cast<qint16>(RoundValue(m_members[size_t(j)]->value()));
    }
    // Nothing is written when the combo is empty or its text has been typed over, because
    // SelectedCode gives a code only while the text equals the selected entry.
    if (const std::optional<int> code = SelectedCode(m_owner)) {
        city.ownerCountry = static_cast<quint8>(*code);
    }
    if (const std::optional<int> code = SelectedCode(m_sphere)) {
        city.cultureSphere = static_cast<quint8>(*code);
    }
    for (int byte = 0; byte < kTroopBytes; ++byte) {
        // The byte is built anew from its eight boxes: boxes 0 and 3 give 1 + 8 = 9. A hidden box
        // counts too, which is how the bit of a troop type that the edition lacks is kept.
        quint8 bits = 0;
        for (int k = 0; k < kTroopBits; ++k) {
            if (m_troops[size_t(byte)][size_t(k)]->isChecked()) {
                bits |= quint8(1u << k);
            }
        }
        city.recruitable[size_t(byte)] = bits;
    }
}

void CityPage::clearControls()
{
    // This removes the countries as well as the selection, so rebuildOwnLists has to fill them
    // again before an owner can be shown. The fixed sphere list below keeps its entries and only
    // loses its selection.
    FillCombo(m_owner, {});
    SelectCode(m_sphere, -1);
    // The defence goes to 0 before the scale box is cleared further down. In the other order
    // followDefence would write a scale into the box just emptied.
    m_defence->setValue(0);
    for (uctUDText *field : m_amounts) {
        field->setValue(0);
    }
    for (uctUDText *field : m_culture) {
        field->setValue(0);
    }
    // This empties the member slots only if shownRecord() is already negative; otherwise it would
    // show that city's members again.
    showMembers();
    for (const auto &boxes : m_troops) {
        for (QCheckBox *box : boxes) {
            box->setChecked(false);
        }
    }
    m_name->clear();
    m_number->clear();
    m_scale->clear();
    m_posX->clear();
    m_posY->clear();
}

} // namespace vz4
