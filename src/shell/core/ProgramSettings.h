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
// CR LF, LF or a CR alone, whichever the editor wrote. Lines starting with ";" or "#"
// are comments, "[Name]" starts a section; section and key names match without case
// and without the blanks around them; the last of a repeated key counts. Empty when the
// key is missing. The bytes are read as Windows editors save them (iniText): UTF-8,
// UTF-16 with a byte-order mark, or Windows-1252.
QString iniValue(const QByteArray &text, const QString &section, const QString &key);

// Ends the program at once with the given code: no window closes, nothing is saved.
// Tests replace the terminator so that they can watch the exit road run.
using ProgramTerminator = void (*)(int code);
void setProgramTerminator(ProgramTerminator terminator);
void endProgram(int code);

} // namespace orv::shell
