#pragma once
// Values kept out of the program text in Orvane.ini beside the database: the setup
// page's access password and the batch window's step-log code. Never logged or shown.

#include <QString>

namespace orv::shell {

// Orvane.ini in the program folder (the log folder is the program folder).
QString programSettingsPath();
QString setupAccessPassword();
QString batchDebugViewCode();

// Ends the program at once with the given code: no window closes, nothing is saved.
// Tests replace the terminator so that they can watch the exit road run.
using ProgramTerminator = void (*)(int code);
void setProgramTerminator(ProgramTerminator terminator);
void endProgram(int code);

} // namespace orv::shell
