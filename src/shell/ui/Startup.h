#pragma once
// The program's road in: the launch lines, the database check, the frame window.

#include "FrameLinks.h"

#include <QString>

namespace orv::shell {

// Runs the start-up and then the event loop; returns the program's exit code.
// Needs a QApplication. The program folder is the executable's own.
int Main(FrameLinks links);

// The start-up alone, for a given program folder: returns the shown frame, or
// nullptr when the program must end (no database).
class frmFrame;
frmFrame *startProgram(FrameLinks links, const QString &programFolder);

} // namespace orv::shell
