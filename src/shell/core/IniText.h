#pragma once
// The characters of a settings file as the editors of Windows save it: UTF-8 (with or
// without a byte-order mark) when the bytes are valid UTF-8, UTF-16 when a byte-order
// mark says so (Notepad's "Unicode"), else Windows-1252 (what Notepad calls "ANSI").

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orv::shell {

QString iniText(const QByteArray &bytes);

// The lines of a text, ended by CR LF, LF or a CR alone; the last may have no end.
QStringList iniLines(const QString &text);

} // namespace orv::shell
