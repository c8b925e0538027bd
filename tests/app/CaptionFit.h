#pragma once
// Finds the captions a user cannot read whole: the text of a button, check box,
// option button, label, frame title or list header that is wider (or taller) than
// the room its control gives it.

#include <QStringList>

class QWidget;

namespace orv::test {

// One line per clipped caption of the window's visible controls:
// "<window>/<control>: "<caption>" needs WxH, has WxH".
QStringList clippedCaptions(const QWidget *window);

} // namespace orv::test
