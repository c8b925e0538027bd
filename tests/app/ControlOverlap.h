#pragma once
// Finds controls a user cannot use whole: two shown controls that cover each other
// (neither holding the other), and a control that sticks out of the frame holding it.

#include <QStringList>

class QWidget;

namespace orv::test {

// One line per fault among the window's shown, named controls:
// "<a> overlaps <b> by WxH" or "<control> sticks out of <frame> by l,t,r,b".
QStringList overlappingControls(const QWidget *window);

} // namespace orv::test
