/*
 * Carries a troop type between its record and the controls beside the list. The four numbers are
 * driven by a table: kNumbers gives each one its range entry, record member and place, and
 * buildControls(), showRecord() and commitRecord() loop over it, pairing entry i with
 * m_numbers[i]. buildControls() has to run before the methods that touch the controls. The name
 * takes another way back than the rest: commitRecord() does not store it, setRecordName() does.
 * The edition decides the record count and the name limit, while the widths are laid out for PK
 * names in both editions.
 */
#include "TroopTypePage.h"

#include "controls/NumericFields.h"
#include "controls/uctUDText.h"
#include "lists/ComboSelection.h"
#include "lists/ValueLists.h"
#include "pages/FormControls.h"
#include "pages/ListBoxEntries.h"
#include "pages/OutOfRangeTip.h"
#include "userfile/NameField.h"
#include "userfile/ScenarioModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vz4 {

using namespace FormControls;

namespace {

// The four numbers of a troop type, where they stand in the frame's two columns.
struct NumberField
{
    // Held by reference, so the entry has to outlive this table.
    const NumericFieldEntry &entry;
    // A pointer to member lets the same loop read and write a different byte of the record for
    // each field.
    quint8 TroopTypeRecord::*member;
    // Row and column count within the block of two by two numbers; buildControls() turns them into
    // grid cells.
    int row;
    int column;
};
// The order here fixes the index into m_numbers. The array there has the same size of four, so a
// further number needs both enlarged.
const std::array<NumberField, 4> kNumbers = {{
    {Uct::HeikaKougeki, &TroopTypeRecord::attack, 0, 0},
    {Uct::HeikaMove, &TroopTypeRecord::movement, 1, 0},
    {Uct::HeikaKougekiCnt, &TroopTypeRecord::attackCount, 0, 1},
    {Uct::HeikaHenseiM, &TroopTypeRecord::formationCost, 1, 1},
}};

} // namespace

TroopTypePage::TroopTypePage(UserPrompts &prompts, QWidget *parent)
    : ListPage(QStringLiteral("兵科"), QStringLiteral("fraHeika"), WriteTarget::TroopTypes, prompts,
               parent)
{}

void TroopTypePage::buildControls()
{
    // The PK edition's names are the longer ones.
    auto entries = std::make_unique<ListBoxEntries>(QStringLiteral("lstHeika"), this);
    // Set before makeList(), because the move leaves entries null.
    entries->holdWhole(widestName(NameLimit::kTroopTypePk));
    makeList(std::move(entries), QStringLiteral("txtHeikaIndex"));
    m_name = nameBox(QStringLiteral("txtHeikaName"), this);
    roomForName(m_name, NameLimit::kTroopTypePk);
    m_rename = button(QStringLiteral("cmbHenseiChange"), QStringLiteral("名前変更"), this);
    m_category = CreateFixedListCombo(FixedList::HeikaKeito, this);
    bindField(m_name, FieldId::TroopTypeName);
    bindField(m_category, FieldId::TroopCategory);

    auto *grid = new QGridLayout(this);
    grid->addWidget(list().widget(), 0, 0, 6, 1);
    grid->addWidget(fieldLabel(QStringLiteral("lblHeikaName"), m_name, this), 0, 1);
    grid->addWidget(m_name, 0, 2, 1, 4);
    grid->addWidget(m_rename, 0, 6);
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        const NumberField &f = kNumbers[i];
        const QString labelName = labelFor(f.entry.name);
        m_numbers[i] = CreateNumericField(f.entry, this);
        const int row = 1 + f.row;
        // Each column of the block takes three grid columns: label, field and range caption. For
        // formationCost, row 1 and column 1 give grid row 2 and col 4, so its label, field and
        // caption stand in columns 4, 5 and 6.
        const int col = 1 + 3 * f.column;
        grid->addWidget(fieldLabel(labelName, m_numbers[i], this), row, col);
        grid->addWidget(m_numbers[i], row, col + 1);
        grid->addWidget(label(labelName + QStringLiteral("Range"), RangeCaption(f.entry), this),
                        row, col + 2);
    }
    grid->addWidget(fieldLabel(QStringLiteral("lblHeikaKeito"), m_category, this), 3, 1);
    grid->addWidget(m_category, 3, 2, 1, 4);
    grid->addWidget(writeBox(), 4, 1, 1, 6);
    // Row 5 holds only the end of the list and takes the spare height, which keeps the fields at
    // the top.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);

    connectRename(m_name, m_rename);
}

void TroopTypePage::fillPageValueLists()
{
    FillFixedList(m_category, FixedList::HeikaKeito);
}

int TroopTypePage::recordCount() const
{
    return Layout::troopTypeCount(edition());
}

QString TroopTypePage::recordName(int record) const
{
    return model()->troopTypes[record].name;
}

void TroopTypePage::setRecordName(int record, const QString &name)
{
    model()->troopTypes[record].name = name;
}

int TroopTypePage::nameLimit() const
{
    return edition() == Edition::Pk ? NameLimit::kTroopTypePk : NameLimit::kTroopTypePlain;
}

void TroopTypePage::showRecord(int record)
{
    const TroopTypeRecord &troop = model()->troopTypes[record];
    SelectCode(m_category, troop.category);
    m_name->setText(troop.name);
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        OutOfRangeTip::show(m_numbers[i], record, troop.*(kNumbers[i].member));
    }
}

void TroopTypePage::commitRecord(int record)
{
    TroopTypeRecord &troop = model()->troopTypes[record];
    // With no code selected the record keeps its stored category.
    if (const std::optional<int> code = SelectedCode(m_category)) {
        troop.category = static_cast<quint8>(*code);
    }
    // The fields hold whole numbers between 1 and 255.
    for (size_t i = 0; i < kNumbers.size(); ++i) {
        troop.*(kNumbers[i].member) = static_cast<quint8>(RoundValue(m_numbers[i]->value()));
    }
}

void TroopTypePage::clearControls()
{
    // The category is an unsigned byte, so -1 can equal no stored code.
    SelectCode(m_category, -1);
    m_name->clear();
}

} // namespace vz4
