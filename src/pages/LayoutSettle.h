#pragma once

class QWidget;

namespace vz4 {

// Controls made on a page that is already shown are shown, and their layouts
// activated, by requests that Qt posts and handles one widget per pass of the
// event loop, each climbing to the window and each able to repaint it. This
// handles them at once, so that the page is painted once, laid out whole. A
// hidden widget is left alone: its controls are shown with it.
void SettleLayouts(QWidget *built);

} // namespace vz4
