#include "OnDemandTab.h"

#include "pages/LateControls.h"

namespace vz4 {

OnDemandTab::OnDemandTab(std::function<void(QWidget *tab)> builder, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder))
{}

void OnDemandTab::build()
{
    if (!m_builder) {
        return;
    }
    // Once only, even when the builder shows the tab again.
    const std::function<void(QWidget *)> builder = std::move(m_builder);
    m_builder = nullptr;
    // From now on the tab's layout tells its size.
    setMinimumSize(0, 0);
    builder(this);
}

void OnDemandTab::setVisible(bool visible)
{
    LateControls::setVisible<QWidget>(this, visible, !m_builder, [this] { build(); });
}

void OnDemandTab::showEvent(QShowEvent *event)
{
    LateControls::shown(this, !m_builder, [this] { build(); });
    QWidget::showEvent(event);
}

} // namespace vz4
