/*
 * Reads two secret values from an INI file in the log folder and routes program exit through a
 * replaceable function pointer. Each reader opens and parses the whole file again with iniValue.
 * endProgram calls whatever setProgramTerminator stored last, or quickExit by default.
 */
#include "ProgramSettings.h"

#include "ErrorLog.h"
#include "IniText.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace orv::shell {

namespace {

// Read without QSettings: its INI syntax would cut a password at ";" or ",", take "\\"
// as an escape and drop blanks around the value.
QString readSetting(const QString &section, const QString &key)
{
    QFile file(programSettingsPath());
    // A file that is missing or cannot be opened gives a null QString, the same as a missing key.
    return file.open(QIODevice::ReadOnly) ? iniValue(file.readAll(), section, key) : QString();
}

void quickExit(int code)
{
    // _Exit runs no atexit handlers and flushes no streams, so every C stream is flushed by hand
    // first.
    std::fflush(nullptr);
    std::_Exit(code);
}

ProgramTerminator g_terminator = quickExit;

} // namespace

QString iniValue(const QByteArray &text, const QString &section, const QString &key)
{
    QString current, value;
    for (const QString &line : iniLines(iniText(text))) {
        // The line is trimmed only to classify it; the value is cut from the untrimmed line below.
        const QString name = line.trimmed();
        if (name.startsWith(u';') || name.startsWith(u'#'))
            continue;
        if (name.startsWith(u'[') && name.endsWith(u']')) {
            current = name.sliced(1, name.size() - 2).trimmed();
            continue;
        }
        // Only lines in the wanted section that contain "=" are considered. Example: in [Setup], "
        // AccessPassword = a;b " yields " a;b ".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || current.compare(section, Qt::CaseInsensitive) != 0 ||
            line.first(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        // A later match overwrites an earlier one, so the last one wins.
        value = line.sliced(equals + 1);
    }
    return value;
}

QString programSettingsPath() { return logFolder() + QStringLiteral("/Orvane.ini"); }

QString setupAccessPassword() { return readSetting(QStringLiteral("Setup"), QStringLiteral("AccessPassword")); }

QString batchDebugViewCode() { return readSetting(QStringLiteral("BatchProcessor"), QStringLiteral("DebugViewCode")); }

// A null terminator restores quickExit, so g_terminator is never null.
void setProgramTerminator(ProgramTerminator terminator) { g_terminator = terminator ? terminator : quickExit; }

void endProgram(int code) { g_terminator(code); }

} // namespace orv::shell
