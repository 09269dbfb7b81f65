#include "OnDemandTab.h"

#include "LateControls.h"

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
    // Made just before the tab is first shown, the controls are shown and laid
    // out with it.
    const bool first = visible && m_builder && (!parentWidget() || parentWidget()->isVisible());
    if (first) {
        build();
    }
    QWidget::setVisible(visible);
    if (first) {
        LateControls::fitAround(this);
    }
}

void OnDemandTab::showEvent(QShowEvent *event)
{
    // Shown by another way than setVisible(): made while on screen.
    if (m_builder) {
        build();
        LateControls::showMade(this);
    }
    QWidget::showEvent(event);
}
