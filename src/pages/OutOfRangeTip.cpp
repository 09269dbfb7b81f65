#include "OutOfRangeTip.h"

#include "controls/uctUDText.h"

#include <QSet>
#include <QWidget>

#include <algorithm>

namespace vz4 {

namespace {

// The tips that tell of a record, or remember a number loaded outside its
// field's range: those a load has to forget. The others show their field's
// own tooltip already. (Never destroyed: a window may outlive the statics.)
QSet<OutOfRangeTip *> &telling()
{
    static auto *tips = new QSet<OutOfRangeTip *>;
    return *tips;
}

} // namespace

OutOfRangeTip::OutOfRangeTip(uctUDText *field)
    : QObject(field), m_field(field), m_ownTip(field->toolTip())
{
    connect(field, &uctUDText::Change, this, &OutOfRangeTip::update);
}

OutOfRangeTip::~OutOfRangeTip()
{
    telling().remove(this);
}

OutOfRangeTip *OutOfRangeTip::of(uctUDText *field)
{
    if (auto *tip = field->findChild<OutOfRangeTip *>(QString(), Qt::FindDirectChildrenOnly)) {
        return tip;
    }
    return new OutOfRangeTip(field);
}

void OutOfRangeTip::show(uctUDText *field, int record, qint64 stored)
{
    OutOfRangeTip *tip = of(field);
    const double number = double(stored);
    if (number < field->Min() || number > field->Max()) {
        tip->m_loaded.insert(record, stored);
    }
    // A record committed since it was loaded holds the bound it showed.
    const auto loaded = tip->m_loaded.constFind(record);
    tip->m_shown = loaded == tip->m_loaded.cend() ? std::nullopt : std::optional(*loaded);
    if (tip->m_shown || !tip->m_loaded.isEmpty()) {
        telling().insert(tip);
    }
    // A new text raises a change, which updates the tooltip; the text may be
    // the one shown before, which raises none.
    const quint64 updates = tip->m_updates;
    field->setValue(number);
    if (tip->m_updates == updates) {
        tip->update();
    }
}

void OutOfRangeTip::forget(QWidget *root)
{
    // Every load forgets the tips of every page; most fields told of nothing.
    const QList<OutOfRangeTip *> tips = telling().values();
    for (OutOfRangeTip *tip : tips) {
        if (tip->m_field != root && !root->isAncestorOf(tip->m_field)) {
            continue;
        }
        telling().remove(tip);
        tip->m_loaded.clear();
        tip->m_shown.reset();
        tip->update();
    }
}

void OutOfRangeTip::update()
{
    ++m_updates;
    const double bound = m_shown ? std::clamp(double(*m_shown), m_field->Min(), m_field->Max()) : 0;
    if (!m_shown || m_field->value() != bound) {
        // Most fields of a load tell of nothing and show their own tooltip
        // already: setting it again would tell the widget of a change.
        if (m_field->toolTip() != m_ownTip) {
            m_field->setToolTip(m_ownTip);
        }
        return;
    }
    const QString shown = uctUDText::DisplayForm(bound);
    m_field->setToolTip(
        QStringLiteral("ファイルの値は%1で、範囲(%2-%3)の外です。%4を表示しています。"
                       "書込では%4が書き込まれます。")
            .arg(QString::number(*m_shown), uctUDText::DisplayForm(m_field->Min()),
                 uctUDText::DisplayForm(m_field->Max()), shown));
}

} // namespace vz4
