#pragma once

#include <QWidget>

#include <functional>

namespace vz4 {

// An inner tab of a page whose controls are made when it is first shown:
// until then it is an empty widget, as small as the minimum size it is given
// (the size its controls will take). The page tells by its own control
// pointers whether the tab's controls exist yet.
class OnDemandTab : public QWidget
{
    Q_OBJECT
public:
    // builder makes the tab's controls and layout inside the tab it is given.
    OnDemandTab(std::function<void(QWidget *tab)> builder, QWidget *parent = nullptr);

    // Makes the controls now, when they do not exist yet.
    void build();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<void(QWidget *tab)> m_builder;
};

} // namespace vz4
