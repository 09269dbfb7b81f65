#include "GeneralPage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"
#include "pages/FormControls.h"
#include "pages/OutOfRangeTip.h"
#include "pages/PageContext.h"
#include "pages/RecordNameLabel.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"
#include "userfile/exchange/FieldCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace vz4 {

using namespace FormControls;

namespace {

using GeneralField = std::variant<quint8 GeneralRecord::*, qint16 GeneralRecord::*>;

// What stands before a numeric field of the general.
enum class Caption {
    Field,  // the caption of the field it shows
    Pair,   // "所在座標", the caption of the coordinate pair
    Beside, // none: it stands beside the field before it
};
constexpr const char *kPairCaption = "所在座標";

// A number of the general shown in a numeric field: the caption before it, the
// range after it, the cell of the frame's grid it stands in, and the record's field.
struct NumberField
{
    const NumericFieldEntry &entry;
    Caption caption;
    bool showsRange; // its range "(min-max)" after it
    GeneralField member;
    int row;
    int column;
};

const std::array<NumberField, GeneralPage::kNumberFields> kNumbers = {{
    {Uct::ManKaoCG, Caption::Field, false, &GeneralRecord::faceNo, 0, 0},
    {Uct::ManXZahyo, Caption::Pair, false, &GeneralRecord::posX, 1, 0},
    {Uct::ManYZahyo, Caption::Beside, false, &GeneralRecord::posY, 1, 0},
    {Uct::Shikannen, Caption::Field, false, &GeneralRecord::serviceYear, 1, 2},
    {Uct::Sofu, Caption::Field, true, &GeneralRecord::grandfatherNo, 2, 0},
    {Uct::Chichi, Caption::Field, true, &GeneralRecord::fatherNo, 2, 1},
    {Uct::Urami, Caption::Field, true, &GeneralRecord::grudgeCountry, 2, 2},
    {Uct::Seizi, Caption::Field, true, &GeneralRecord::politics, 4, 0},
    {Uct::Sentou, Caption::Field, true, &GeneralRecord::combat, 4, 1},
    {Uct::Chibou, Caption::Field, true, &GeneralRecord::intellect, 4, 2},
    {Uct::Chusei, Caption::Field, true, &GeneralRecord::loyalty, 5, 0},
    {Uct::Kunkou, Caption::Field, true, &GeneralRecord::merit, 5, 1},
}};
// The names of the grandfather, the father and the grudge country stand in
// the row under their fields.
struct NamedNumber
{
    size_t field; // in kNumbers
    NamedTable table;
};
constexpr std::array<NamedNumber, GeneralPage::kNamedNumbers> kNamedFields = {{
    {4, NamedTable::Generals},
    {5, NamedTable::Generals},
    {6, NamedTable::Countries},
}};
constexpr int kNamesRow = 3;
constexpr int kRegionRow = 6;
// The cell of the birth year, whose field carries a band above the year.
constexpr std::pair<int, int> kBirthYearCell = {1, 1};

// The frame "兵科適正", in one row.
const std::array<NumberField, GeneralPage::kAptitudeFields> kAptitudes = {{
    {Uct::Hohei, Caption::Field, true, &GeneralRecord::infantry, 0, 0},
    {Uct::Kyuhei, Caption::Field, true, &GeneralRecord::archery, 0, 1},
    {Uct::Kiba, Caption::Field, true, &GeneralRecord::cavalry, 0, 2},
    {Uct::Suigun, Caption::Field, true, &GeneralRecord::navy, 0, 3},
}};

// ckGinou(0) to ckGinou(7) are the bits of skills1, ckGinou(8) to ckGinou(11)
// bits 0 to 3 of skills2.
constexpr int kSkills1Boxes = RuleOf(FieldId::GeneralSkill).part.width;
constexpr int kCivilSkills = 6; // "内政技能" holds ckGinou(0) to ckGinou(5)
// Bits 4 to 7 of skills2 have no box and are kept.
constexpr quint8 kSkills2Boxes = (1u << (GeneralPage::kSkills - kSkills1Boxes)) - 1;
static_assert(GeneralPage::kSkills == RuleOf(FieldId::GeneralSkill).count);

// The parts of traits1 and traits2. Each list's item data is its part
// already shifted into place.
constexpr int kDutyBits = RuleOf(FieldId::GeneralDuty).part.mask();
constexpr int kLifespanBits = RuleOf(FieldId::GeneralLifespan).part.mask();
constexpr int kRankBits = RuleOf(FieldId::GeneralRank).part.mask();
constexpr int kMoralityBits = RuleOf(FieldId::GeneralMorality).part.mask();
constexpr int kSonInLawBit = RuleOf(FieldId::GeneralSonInLaw).part.mask();
constexpr int kToneBits = RuleOf(FieldId::GeneralTone).part.mask();
constexpr int kAmbitionBits = RuleOf(FieldId::GeneralAmbition).part.mask();

int fieldValue(const GeneralRecord &general, const GeneralField &member)
{
    return std::visit([&general](auto field) { return int(general.*field); }, member);
}

void commitField(GeneralRecord &general, const GeneralField &member, const uctUDText *shown)
{
    // Every field's range lies inside the width of its record field.
    std::visit(
        [&general, shown](auto field) {
            using Value = std::remove_reference_t<decltype(general.*field)>;
            general.*field = static_cast<Value>(RoundValue(shown->value()));
        },
        member);
}

// The part of a packed byte that combo feeds: its selected entry's code, or
// the part as the record holds it when no entry is selected.
int packedPart(const QComboBox *combo, int stored, int bits)
{
    return SelectedCode(combo).value_or(stored) & bits;
}

// Numeric fields in the cells of a grid. Each cell of the frame is three
// columns of the grid, so that the captions, the fields and the ranges of one
// column of cells line up: the caption, the field, its range. Two fields of
// one cell stand side by side in the field's place.
class FieldCells
{
public:
    static constexpr int kColumnsPerCell = 3;

    FieldCells(QGridLayout *grid, QWidget *parent) : m_grid(grid), m_parent(parent) {}

    uctUDText *add(const NumberField &f)
    {
        const QString labelName = labelFor(f.entry.name);
        if (f.caption != Caption::Beside) {
            const QString text = f.caption == Caption::Field ? FieldCaption(f.entry.field)
                                                             : QString::fromUtf8(kPairCaption);
            addCaption(label(labelName, text, m_parent), f.row, f.column);
        }
        uctUDText *field = CreateNumericField(f.entry, m_parent);
        if (f.caption != Caption::Beside) {
            m_grid->addWidget(field, f.row, fieldColumn(f.column));
        } else {
            // Beside the field before it: both in one row in the field's place.
            QLayoutItem *before = m_grid->itemAtPosition(f.row, fieldColumn(f.column));
            QWidget *first = before ? before->widget() : nullptr;
            auto *pair = new QHBoxLayout;
            if (first) {
                m_grid->removeWidget(first);
                pair->addWidget(first);
            }
            pair->addWidget(field);
            m_grid->addLayout(pair, f.row, fieldColumn(f.column), 1, 2);
        }
        if (f.showsRange) {
            m_grid->addWidget(
                label(labelName + QStringLiteral("Range"), RangeCaption(f.entry), m_parent), f.row,
                fieldColumn(f.column) + 1);
        }
        return field;
    }

    void addCaption(QWidget *caption, int row, int column)
    {
        m_grid->addWidget(caption, row, column * kColumnsPerCell);
    }
    // A field of its own, in the field's place.
    void addField(QWidget *w, int row, int column)
    {
        m_grid->addWidget(w, row, fieldColumn(column));
    }
    // What stands in a cell in place of a field and its range.
    void addInField(QWidget *w, int row, int column)
    {
        m_grid->addWidget(w, row, fieldColumn(column), 1, 2);
    }
    void addInField(QLayout *l, int row, int column)
    {
        m_grid->addLayout(l, row, fieldColumn(column), 1, 2);
    }

private:
    static int fieldColumn(int column) { return column * kColumnsPerCell + 1; }

    QGridLayout *m_grid;
    QWidget *m_parent;
};

} // namespace

GeneralPage::GeneralPage(UserPrompts &prompts, QWidget *parent)
    : PersonPage(QStringLiteral("武将情報"), QStringLiteral("fraMan"), WriteTarget::Generals,
                 prompts, parent, QStringLiteral("lstMan"), QStringLiteral("txtNameIndex"),
                 QStringLiteral("cmdManSort"), QStringLiteral("txtManFilter"))
{}

void GeneralPage::buildControls()
{
    PersonPage::buildControls();
    auto *listColumn = new QVBoxLayout;
    addListColumn(listColumn, label(QStringLiteral("lblManList"), QStringLiteral("名前"), this));

    auto *fields = new QVBoxLayout;
    fields->addWidget(buildFields());
    fields->addWidget(buildAptitudes());
    fields->addWidget(buildTraits());
    auto *skills = new QHBoxLayout;
    skills->addWidget(
        buildSkills(QStringLiteral("fraNaiseiGinou"), QStringLiteral("内政技能"), 0, kCivilSkills));
    skills->addWidget(buildSkills(QStringLiteral("fraSentouGinou"), QStringLiteral("戦闘技能"),
                                  kCivilSkills, kSkills));
    fields->addLayout(skills);
    fields->addWidget(writeBox());
    fields->addStretch(1);

    auto *page = new QHBoxLayout(this);
    page->addLayout(listColumn, 1);
    page->addLayout(fields, 3);

    connectRename(m_name, m_rename);
}

QWidget *GeneralPage::buildFields()
{
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    FieldCells cells(grid, area);

    m_number = shownNumberBox(QStringLiteral("txtManNo"), area);
    m_name = nameBox(QStringLiteral("txtManName"), area);
    roomForName(m_name, NameLimit::kGeneral);
    bindField(m_name, FieldId::GeneralName);
    m_rename = button(QStringLiteral("cmdNameChange"), QStringLiteral("名前変更"), area);
    cells.addCaption(label(QStringLiteral("lblManNo"), QStringLiteral("将軍No"), area), 0, 1);
    cells.addField(m_number, 0, 1);
    cells.addCaption(fieldLabel(QStringLiteral("lblManName"), m_name, area), 0, 2);
    auto *nameCell = new QHBoxLayout;
    nameCell->addWidget(m_name, 1);
    nameCell->addWidget(m_rename);
    cells.addInField(nameCell, 0, 2);

    for (size_t i = 0; i < kNumbers.size(); ++i) {
        m_numbers[i] = cells.add(kNumbers[i]);
    }
    for (size_t i = 0; i < kNamedFields.size(); ++i) {
        const NumberField &f = kNumbers[kNamedFields[i].field];
        m_names[i] = new RecordNameLabel(
            m_numbers[kNamedFields[i].field], kNamedFields[i].table,
            [this]() -> const ScenarioModel * { return model(); }, area);
        cells.addInField(m_names[i], kNamesRow, f.column);
    }
    cells.addCaption(
        label(QStringLiteral("lblSeinen"), FieldCaption(FieldId::GeneralBirthYear), area),
        kBirthYearCell.first, kBirthYearCell.second);
    m_birthYear = CreateNumericField(Uct::Seinen, area);
    cells.addField(m_birthYear, kBirthYearCell.first, kBirthYearCell.second);

    m_region = CreateFixedListCombo(FixedList::ManChiiki, area);
    m_location = CreateValueCombo(QStringLiteral("cmbSyozai"), area);
    bindField(m_region, FieldId::GeneralOriginRegion);
    bindField(m_location, FieldId::GeneralLocation);
    cells.addCaption(fieldLabel(QStringLiteral("lblManChiiki"), m_region, area), kRegionRow, 0);
    cells.addInField(m_region, kRegionRow, 0);
    cells.addCaption(fieldLabel(QStringLiteral("lblSyozai"), m_location, area), kRegionRow, 1);
    cells.addInField(m_location, kRegionRow, 1);
    return area;
}

QWidget *GeneralPage::buildAptitudes()
{
    auto *frame = new QGroupBox(QStringLiteral("兵科適正"), this);
    frame->setObjectName(QStringLiteral("fraHeikaTekisei"));
    auto *grid = new QGridLayout(frame);
    FieldCells cells(grid, frame);
    for (size_t i = 0; i < kAptitudes.size(); ++i) {
        m_aptitudes[i] = cells.add(kAptitudes[i]);
    }
    return frame;
}

QWidget *GeneralPage::buildTraits()
{
    struct Trait
    {
        FixedList list;
        bool shown; // else the combo is hidden
        QComboBox *GeneralPage::*combo;
        FieldId field;
    };
    const std::array<Trait, 6> traits = {{
        {FixedList::Giri, true, &GeneralPage::m_duty, FieldId::GeneralDuty},
        {FixedList::Zyumyou, true, &GeneralPage::m_lifespan, FieldId::GeneralLifespan},
        {FixedList::Mibunn, true, &GeneralPage::m_rank, FieldId::GeneralRank},
        {FixedList::Yasinn, true, &GeneralPage::m_ambition, FieldId::GeneralAmbition},
        {FixedList::Zenaku, false, &GeneralPage::m_morality, FieldId::GeneralMorality},
        {FixedList::Kuchou, false, &GeneralPage::m_tone, FieldId::GeneralTone},
    }};
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    for (const Trait &t : traits) {
        QComboBox *combo = CreateFixedListCombo(t.list, area);
        this->*t.combo = combo;
        bindField(combo, t.field);
        if (t.shown) {
            row->addWidget(fieldLabel(labelFor(FixedListComboName(t.list)), combo, area));
        } else {
            // Morality and tone pass through their hidden combos unchanged.
            combo->setVisible(false);
        }
        row->addWidget(combo);
    }
    m_sonInLaw = checkBox(QStringLiteral("ckMuko"), FieldCaption(FieldId::GeneralSonInLaw), area);
    bindField(m_sonInLaw, FieldId::GeneralSonInLaw);
    row->addWidget(m_sonInLaw);
    row->addStretch(1);
    return area;
}

QWidget *GeneralPage::buildSkills(const QString &objectName, const QString &caption, int first,
                                  int last)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(objectName);
    auto *grid = new QGridLayout(frame);
    constexpr int kColumns = 3;
    for (int k = first; k < last; ++k) {
        m_skills[size_t(k)] = checkBox(element(QStringLiteral("ckGinou"), k),
                                       FieldCaption(FieldId::GeneralSkill, k), frame);
        bindField(m_skills[size_t(k)], FieldId::GeneralSkill);
        grid->addWidget(m_skills[size_t(k)], (k - first) / kColumns, (k - first) % kColumns);
    }
    return frame;
}

void GeneralPage::fillPageValueLists()
{
    FillFixedList(m_region, FixedList::ManChiiki);
    FillFixedList(m_duty, FixedList::Giri);
    FillFixedList(m_lifespan, FixedList::Zyumyou);
    FillFixedList(m_rank, FixedList::Mibunn);
    FillFixedList(m_ambition, FixedList::Yasinn);
    FillFixedList(m_morality, FixedList::Zenaku);
    FillFixedList(m_tone, FixedList::Kuchou);
}

int GeneralPage::recordCount() const
{
    return Layout::kGeneralCount;
}

QString GeneralPage::recordName(int record) const
{
    return model()->generals[record].name;
}

void GeneralPage::setRecordName(int record, const QString &name)
{
    model()->generals[record].name = name;
}

int GeneralPage::nameLimit() const
{
    return NameLimit::kGeneral;
}

int GeneralPage::labelNumber(int record) const
{
    return model()->generals[record].generalNo;
}

void GeneralPage::rebuildOwnLists(const PageContext &context)
{
    FillCombo(m_region, context.regions);
    FillCombo(m_location, context.cities);
}

void GeneralPage::showRecord(int record)
{
    const GeneralRecord &general = model()->generals[record];
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        OutOfRangeTip::show(m_numbers[i], record, fieldValue(general, kNumbers[i].member));
    }
    for (size_t i = 0; i < kAptitudes.size(); ++i) {
        OutOfRangeTip::show(m_aptitudes[i], record, fieldValue(general, kAptitudes[i].member));
    }
    OutOfRangeTip::show(m_birthYear, record, BirthYearShown(general.birthYear));
    m_number->setText(QString::number(general.generalNo));
    m_name->setText(general.name);
    SelectCode(m_region, general.originRegion);
    SelectCode(m_location, general.location);
    for (int k = 0; k < kSkills1Boxes; ++k) {
        m_skills[size_t(k)]->setChecked(general.skills1 >> k & 1);
    }
    for (int k = kSkills1Boxes; k < kSkills; ++k) {
        m_skills[size_t(k)]->setChecked(general.skills2 >> (k - kSkills1Boxes) & 1);
    }
    showTraits(general);
    for (RecordNameLabel *name : m_names) {
        name->refresh();
    }
}

void GeneralPage::showTraits(const GeneralRecord &general)
{
    // A rank of 6 or 7 has no entry: cmbMibunn then shows none and the commit
    // keeps the rank.
    SelectCode(m_duty, general.traits1 & kDutyBits);
    SelectCode(m_lifespan, general.traits1 & kLifespanBits);
    SelectCode(m_rank, general.traits1 & kRankBits);
    SelectCode(m_morality, general.traits2 & kMoralityBits);
    m_sonInLaw->setChecked(general.traits2 & kSonInLawBit);
    SelectCode(m_tone, general.traits2 & kToneBits);
    SelectCode(m_ambition, general.traits2 & kAmbitionBits);
}

void GeneralPage::commitRecord(int record)
{
    GeneralRecord &general = model()->generals[record];
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        commitField(general, kNumbers[i].member, m_numbers[i]);
    }
    for (size_t i = 0; i < kAptitudes.size(); ++i) {
        commitField(general, kAptitudes[i].member, m_aptitudes[i]);
    }
    // The year goes back into the band the field carries.
    general.birthYear =
        BirthYearCommitted(general.birthYear, int(RoundValue(m_birthYear->value())));
    if (const std::optional<int> code = SelectedCode(m_location)) {
        general.location = static_cast<quint8>(*code);
    }
    if (const std::optional<int> code = SelectedCode(m_region)) {
        general.originRegion = static_cast<quint8>(*code);
    }
    commitTraits(general);
    quint8 skills1 = 0;
    for (int k = 0; k < kSkills1Boxes; ++k) {
        if (m_skills[size_t(k)]->isChecked()) {
            skills1 |= quint8(1u << k);
        }
    }
    quint8 skills2 = general.skills2 & quint8(~kSkills2Boxes);
    for (int k = kSkills1Boxes; k < kSkills; ++k) {
        if (m_skills[size_t(k)]->isChecked()) {
            skills2 |= quint8(1u << (k - kSkills1Boxes));
        }
    }
    general.skills1 = skills1;
    general.skills2 = skills2;
}

void GeneralPage::commitTraits(GeneralRecord &general) const
{
    const int t1 = general.traits1;
    const int t2 = general.traits2;
    general.traits1 = static_cast<quint8>(packedPart(m_duty, t1, kDutyBits) +
                                          packedPart(m_lifespan, t1, kLifespanBits) +
                                          packedPart(m_rank, t1, kRankBits));
    // Morality and tone have no visible control: cmbZenaku and cmbKuchou only
    // show them, and the record keeps its bits.
    general.traits2 = static_cast<quint8>((m_sonInLaw->isChecked() ? kSonInLawBit : 0) +
                                          packedPart(m_ambition, t2, kAmbitionBits) +
                                          (t2 & (kMoralityBits | kToneBits)));
}

void GeneralPage::clearControls()
{
    m_number->clear();
    m_name->clear();
    FillCombo(m_region, {});
    FillCombo(m_location, {});
    for (RecordNameLabel *name : m_names) {
        name->refresh();
    }
}

} // namespace vz4
