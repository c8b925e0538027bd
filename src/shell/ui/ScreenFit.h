#pragma once
// Keeps every window reachable: a window is placed wholly on its screen's available
// area, and one larger than that area is made to fit and its content scrolls.

class QWidget;

namespace orv::shell {

// Fits one top-level window now: size first (scrolling its content when it must
// shrink), then place.
void fitOnScreen(QWidget *window);

// Fits every window each time it is shown. Needs a QApplication.
void installScreenFitting();

// In a window whose content scrolls to fit: scrolls so that `widget` shows whole, or as
// much of it as the view holds from its top-left corner. Elsewhere nothing happens.
void bringIntoView(const QWidget *widget);

} // namespace orv::shell
