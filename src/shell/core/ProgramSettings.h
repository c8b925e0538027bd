#pragma once
// Values kept out of the program text in Orvane.ini beside the database: the setup
// page's access password and the batch window's step-log code. Never logged or shown.

#include <QByteArray>
#include <QString>

namespace orv::shell {

// Orvane.ini in the program folder (the log folder is the program folder).
QString programSettingsPath();
QString setupAccessPassword();
QString batchDebugViewCode();

// One value of an INI text, taken as the administrator typed it: everything after the
// first "=" of its line, blanks, ";", "#", quotes and backslashes included. Lines end at
// LF; a CR just before it (a file saved on Windows) is not part of the value. Lines
// starting with ";" or "#" are comments, "[Name]" starts a section; section and key
// names match without case and without the blanks around them; the last of a repeated
// key counts. Empty when the key is missing. The text is UTF-8 (a leading BOM is skipped).
QString iniValue(const QByteArray &text, const QString &section, const QString &key);

// Ends the program at once with the given code: no window closes, nothing is saved.
// Tests replace the terminator so that they can watch the exit road run.
using ProgramTerminator = void (*)(int code);
void setProgramTerminator(ProgramTerminator terminator);
void endProgram(int code);

} // namespace orv::shell
