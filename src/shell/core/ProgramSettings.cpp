#include "ProgramSettings.h"

#include "ErrorLog.h"

#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace orv::shell {

namespace {

QString readSetting(const QString &key)
{
    QSettings settings(programSettingsPath(), QSettings::IniFormat);
    return settings.value(key).toString();
}

void quickExit(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

ProgramTerminator g_terminator = quickExit;

} // namespace

QString programSettingsPath() { return logFolder() + QStringLiteral("/Orvane.ini"); }

QString setupAccessPassword() { return readSetting(QStringLiteral("Setup/AccessPassword")); }

QString batchDebugViewCode() { return readSetting(QStringLiteral("BatchProcessor/DebugViewCode")); }

void setProgramTerminator(ProgramTerminator terminator) { g_terminator = terminator ? terminator : quickExit; }

void endProgram(int code) { g_terminator(code); }

} // namespace orv::shell
