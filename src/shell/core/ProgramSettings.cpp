#include "ProgramSettings.h"

#include "ErrorLog.h"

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
    return file.open(QIODevice::ReadOnly) ? iniValue(file.readAll(), section, key) : QString();
}

void quickExit(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

ProgramTerminator g_terminator = quickExit;

} // namespace

QString iniValue(const QByteArray &text, const QString &section, const QString &key)
{
    QByteArrayView rest(text);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QString current, value;
    while (!rest.isEmpty()) {
        const qsizetype lf = rest.indexOf('\n');
        QByteArrayView line = lf < 0 ? rest : rest.first(lf);
        rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView name = line.trimmed();
        if (name.startsWith(';') || name.startsWith('#'))
            continue;
        if (name.startsWith('[') && name.endsWith(']')) {
            current = QString::fromUtf8(name.sliced(1, name.size() - 2)).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || current.compare(section, Qt::CaseInsensitive) != 0 ||
            QString::fromUtf8(line.first(equals)).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        value = QString::fromUtf8(line.sliced(equals + 1));
    }
    return value;
}

QString programSettingsPath() { return logFolder() + QStringLiteral("/Orvane.ini"); }

QString setupAccessPassword() { return readSetting(QStringLiteral("Setup"), QStringLiteral("AccessPassword")); }

QString batchDebugViewCode() { return readSetting(QStringLiteral("BatchProcessor"), QStringLiteral("DebugViewCode")); }

void setProgramTerminator(ProgramTerminator terminator) { g_terminator = terminator ? terminator : quickExit; }

void endProgram(int code) { g_terminator(code); }

} // namespace orv::shell
