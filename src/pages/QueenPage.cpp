/*
 * Shows one queen of the model at a time beside the sorted list and writes the form back into her
 * record. showRecord() fills the controls and remembers the state of the two child boxes;
 * commitRecord() compares the boxes with that state, so a record has to be shown before it is
 * committed. The choice lists are filled apart from the records, and a code can be selected only
 * once its list holds an entry for it.
 */
#include "QueenPage.h"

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

namespace vz4 {

using namespace FormControls;

namespace {

// The two boxes of the frame "懐妊情報": a boy (code 1), a girl (code 2).
QString childCaption(int box)
{
    for (const ValueEntry &entry : FieldCodes(FieldId::QueenChild)) {
        // Box 0 takes the caption of code 1 and box 1 that of code 2; a code missing from the
        // table leaves the caption empty.
        if (entry.code == box + 1) {
            return entry.caption;
        }
    }
    return {};
}

} // namespace

QueenPage::QueenPage(UserPrompts &prompts, QWidget *parent)
    : PersonPage(QStringLiteral("后情報"), QStringLiteral("fraKisaki"), WriteTarget::Queens,
                 prompts, parent, QStringLiteral("lstKisaki"), QStringLiteral("txtKisakiIndex"),
                 QStringLiteral("cmdKisakiSort"), QStringLiteral("txtKisakiFilter"))
{}

void QueenPage::buildControls()
{
    // Must come first: addListColumn() below places the filter box and the sort button made here.
    PersonPage::buildControls();
    m_number = shownNumberBox(QStringLiteral("txtKisakiNo"), this);
    m_name = nameBox(QStringLiteral("txtKisakiName"), this);
    m_rename = button(QStringLiteral("cmdKisakiNameChange"), QStringLiteral("名前変更"), this);
    m_face = CreateNumericField(Uct::KaoCG, this);
    m_region = CreateFixedListCombo(FixedList::Chiiki, this);
    m_husband = CreateNumericField(Uct::OttoManNo, this);
    m_father = CreateNumericField(Uct::ChichiNo, this);
    m_trend = CreateFixedListCombo(FixedList::Bunkakeikou, this);
    m_marriage = CreateNumericField(Uct::Kettkonnen, this);
    // Receives the pregnancy byte of the queen shown; never read back.
    m_childByte = CreateNumericField(Uct::Child, this);
    m_childByte->hide();
    bindField(m_name, FieldId::QueenName);
    bindField(m_region, FieldId::QueenOriginRegion);
    bindField(m_trend, FieldId::QueenCultureTrend);
    roomForName(m_name, NameLimit::kQueen);
    // Asks for the model at each call instead of keeping a pointer, so the name labels follow a
    // later load.
    const auto names = [this]() -> const ScenarioModel * { return model(); };
    m_husbandName = new RecordNameLabel(m_husband, NamedTable::Generals, names, this);
    m_fatherName = new RecordNameLabel(m_father, NamedTable::Generals, names, this);

    // The fields beside the list, from the top, each behind its label.
    struct Row
    {
        const char *label;
        const char *caption; // none: the caption of the field shown
        QWidget *field;
        QWidget *beside; // a button, or the name the field's number stands for
    };
    const std::array<Row, 8> rows = {{
        {"lblKisakiNo", "后No", m_number, nullptr},
        {"lblKisakiName", nullptr, m_name, m_rename},
        {"lblKaoCG", nullptr, m_face, nullptr},
        {"lblChiiki", nullptr, m_region, nullptr},
        {"lblOttoManNo", nullptr, m_husband, m_husbandName},
        {"lblChichiNo", nullptr, m_father, m_fatherName},
        {"lblBunkakeikou", nullptr, m_trend, nullptr},
        {"lblKettkonnen", nullptr, m_marriage, nullptr},
    }};

    // The list with its label above and "ソート順" below; the fields beside it.
    auto *listColumn = new QVBoxLayout;
    addListColumn(listColumn, label(QStringLiteral("lblKisaki"), QStringLiteral("名前"), this));
    auto *fields = new QGridLayout;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const int row = int(i);
        const QString name = QString::fromLatin1(r.label);
        fields->addWidget(r.caption ? label(name, QString::fromUtf8(r.caption), this)
                                    : fieldLabel(name, r.field, this),
                          row, 0);
        // A field with nothing beside it spans columns 1 and 2, so it may use the room that a
        // button or a name takes in other rows.
        fields->addWidget(r.field, row, 1, 1, r.beside ? 1 : 2);
        if (r.beside) {
            fields->addWidget(r.beside, row, 2);
        }
    }
    // The eight fields fill grid rows 0 to 7, so the pregnancy frame goes to row 8, the write box
    // to row 9, and row 10 takes the spare height.
    const int below = int(rows.size());
    fields->addWidget(buildPregnancyFrame(), below, 0, 1, 3);
    fields->addWidget(writeBox(), below + 1, 0, 1, 3);
    fields->setRowStretch(below + 2, 1);
    auto *page = new QHBoxLayout(this);
    // The stretch gives extra width to the list, not to the fields.
    page->addLayout(listColumn, 1);
    page->addLayout(fields);

    connectRename(m_name, m_rename);
}

QWidget *QueenPage::buildPregnancyFrame()
{
    auto *frame = new QGroupBox(FieldCaption(FieldId::QueenChild), this);
    frame->setObjectName(QStringLiteral("fraChild"));
    auto *row = new QHBoxLayout(frame);
    for (size_t k = 0; k < m_child.size(); ++k) {
        m_child[k] =
            checkBox(element(QStringLiteral("ckChild"), int(k)), childCaption(int(k)), frame);
        bindField(m_child[k], FieldId::QueenChild);
        row->addWidget(m_child[k]);
    }
    row->addStretch(1);
    // A boy or a girl, or neither: a box that becomes checked, by the user or
    // by the program, unchecks the other.
    for (size_t k = 0; k < m_child.size(); ++k) {
        // 1 - k names the other box only while there are exactly two.
        QCheckBox *other = m_child[1 - k];
        connect(m_child[k], &QCheckBox::toggled, this, [other](bool checked) {
            // Unchecking the other box raises its own toggled signal with false, which does
            // nothing here, so the two handlers cannot call each other without end.
            if (checked) {
                other->setChecked(false);
            }
        });
    }
    return frame;
}

void QueenPage::fillPageValueLists()
{
    FillFixedList(m_region, FixedList::Chiiki);
    FillFixedList(m_trend, FixedList::Bunkakeikou);
}

int QueenPage::recordCount() const
{
    return Layout::kQueenCount;
}

QString QueenPage::recordName(int record) const
{
    return model()->queens[record].name;
}

// Writes to the model at once; commitRecord() does not touch the name.
void QueenPage::setRecordName(int record, const QString &name)
{
    model()->queens[record].name = name;
}

int QueenPage::nameLimit() const
{
    return NameLimit::kQueen;
}

int QueenPage::labelNumber(int record) const
{
    // The queen's stored number, which need not equal her index in the table.
    return model()->queens[record].queenNo;
}

void QueenPage::showRecord(int record)
{
    const QueenRecord &queen = model()->queens[record];
    // A number outside the field's range appears at the nearer bound, and committing the record
    // stores that bound.
    OutOfRangeTip::show(m_face, record, queen.faceNo);
    OutOfRangeTip::show(m_husband, record, queen.husbandNo);
    OutOfRangeTip::show(m_father, record, queen.fatherNo);
    OutOfRangeTip::show(m_marriage, record, queen.marriageYear);
    m_number->setText(QString::number(queen.queenNo));
    m_name->setText(queen.name);
    m_childByte->setValue(queen.pregnancy);
    // A code without an entry leaves no selection, and commitRecord() then keeps the stored code.
    SelectCode(m_region, queen.originRegion);
    SelectCode(m_trend, queen.cultureTrend);
    const PregnancyBoxes shown = PregnancyShown(queen.pregnancy);
    m_child[0]->setChecked(shown.boy);
    m_child[1]->setChecked(shown.girl);
    // Read back from the boxes, not copied from the decoded byte, because checking one box
    // unchecks the other. Were both boy and girl set, the second call would leave only the girl
    // checked, and a copy of the decoded pair would then look like a change by the user at the
    // next commit.
    m_shownChild = pregnancyBoxes();
    // The labels name the numbers in the husband and father fields, so they are refreshed after
    // those are set.
    m_husbandName->refresh();
    m_fatherName->refresh();
}

// Leaves the queen's number and name alone, as neither is edited through the form's commit.
void QueenPage::commitRecord(int record)
{
    QueenRecord &queen = model()->queens[record];
    // The fields hold whole numbers within their ranges, which fit the record's widths.
    queen.faceNo = static_cast<quint8>(RoundValue(m_face->value()));
    queen.husbandNo = static_cast<qint16>(RoundValue(m_husband->value()));
    queen.fatherNo = static_cast<qint16>(RoundValue(m_father->value()));
    queen.marriageYear = static_cast<qint16>(RoundValue(m_marriage->value()));
    if (const std::optional<int> code = SelectedCode(m_region)) {
        queen.originRegion = static_cast<quint8>(*code);
    }
    if (const std::optional<int> code = SelectedCode(m_trend)) {
        queen.cultureTrend = static_cast<quint8>(*code);
    }
    // The byte is made anew from the boxes only once the user has changed the
    // choice; a queen merely looked at keeps hers, whatever other bits it holds.
    const PregnancyBoxes boxes = pregnancyBoxes();
    // Compares states, not clicks: checking the boy and then going back to the girl first shown
    // leaves the byte as it is. A real change starts from the byte as loaded, so the result does
    // not depend on choices committed in between.
    if (boxes != m_shownChild) {
        queen.pregnancy = PregnancyCommitted(queen.pregnancyLoaded, boxes);
    }
}

void QueenPage::rebuildOwnLists(const PageContext &context)
{
    // Region names belong to the loaded file, so this list is replaced with the one from the
    // load's context.
    FillCombo(m_region, context.regions);
}

void QueenPage::clearControls()
{
    FillCombo(m_region, {});
    // The trend list is fixed and keeps its entries; -1 matches none of them and so clears the
    // selection. The region list above came from the file and is emptied instead.
    SelectCode(m_trend, -1);
    m_number->clear();
    m_name->clear();
    for (QCheckBox *box : m_child) {
        box->setChecked(false);
    }
    m_husbandName->refresh();
    m_fatherName->refresh();
}

PregnancyBoxes QueenPage::pregnancyBoxes() const
{
    // Box 0 is the boy and box 1 the girl, the same order in which childCaption() and showRecord()
    // use them.
    return PregnancyBoxes{m_child[0]->isChecked(), m_child[1]->isChecked()};
}

} // namespace vz4
