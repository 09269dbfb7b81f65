#pragma once

class QWidget;

namespace vz4 {

// Keyboard order and labels of a page, taken from the page's own layouts so
// that no page has to list its controls twice.
namespace FormOrder {

// Tab moves through the page's controls in the order its layouts hold them
// (a grid row by row, each row from left to right; nested frames and inner
// tabs where they stand). A label becomes the buddy of the control in the
// cell right behind it, and that control takes the label's caption as its
// accessible name. With an anchor, the page's order starts right behind the
// anchor's place in the window's Tab chain (the anchor may be one of the page's
// own controls), wherever the page's controls were made.
void apply(QWidget *page, QWidget *anchor = nullptr);

} // namespace FormOrder

} // namespace vz4
