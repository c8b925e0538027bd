/*
 * File-scope globals, set by setUpLog or setLogFolder, supply the log folder, build and support
 * address that Write_Log and Report_Fatal_Error use. Report_Fatal_Error writes its log lines,
 * shows the box through the installed presenter or prints to stderr, then ends with std::_Exit(1),
 * which skips destructors and atexit handlers. setUpLog should run before any report so that the
 * log and the box name the right folder.
 */
#include "ErrorLog.h"

#include "ProgramPlace.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace orv::shell {

namespace {

QString g_logFolder;
QString g_build;
QString g_supportAddress;
FatalPresenter g_presenter;
// Atomic so that only the first exchange, from any thread, goes on to report.
std::atomic<bool> g_reporting{false};

// The month abbreviation comes from the current locale.
QString today() { return QLocale().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")); }

} // namespace

void setLogFolder(const QString &folder) { g_logFolder = folder; }

QString logFolder() { return g_logFolder; }

void setUpLog(const ProgramPlace &place)
{
    g_logFolder = place.programFolder();
    g_build = place.build();
    g_supportAddress = place.supportAddress();
}

bool Write_Log(const QString &text)
{
    QFile log(g_logFolder + QStringLiteral("/Error.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QString line = text;
    // Blank text is written without a time, so Write_Log(QString()) gives the empty separator
    // line.
    if (!text.trimmed().isEmpty())
        line = QTime::currentTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + text;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    const bool written = log.write(bytes) == bytes.size();
    log.close();
    // Closing flushes the file, so checking the error after close also catches a failed flush.
    return written && log.error() == QFileDevice::NoError;
}

QString fatalMessage(const QString &label, const QString &description, int line)
{
    return label + description + QStringLiteral(", Line ") + QString::number(line);
}

void setFatalPresenter(FatalPresenter presenter) { g_presenter = std::move(presenter); }

void Report_Fatal_Error(const QString &message)
{
    // A failure raised while the first report's box is up (its event loop still runs
    // timers) must not add a second report; the first one ends the program.
    if (g_reporting.exchange(true)) {
        // A second reporter waits until the first box is dismissed, or exits at once when no wait
        // is installed.
        if (g_presenter.waitUntilDismissed)
            g_presenter.waitUntilDismissed();
        std::_Exit(1);
    }
    // The five lines are the message, the build, the termination notice, the date and a blank
    // separator.
    Write_Log(message);
    Write_Log(g_build);
    Write_Log(QStringLiteral("Program terminated with error"));
    Write_Log(today());
    Write_Log(QString());

    const QString title = QStringLiteral("An error has occured in the program execution!");
    const QString text = QStringLiteral("Error: %1\n\nIf this error persists after restarting the program and/or the PC,\n"
                                        "please e-mail the Error.log file (located in the %2 folder)\n"
                                        "to %3 for assistance.")
                             .arg(message, g_logFolder, g_supportAddress);
    if (g_presenter.show)
        g_presenter.show(title, text);
    else
        std::fprintf(stderr, "%s\n%s\n", qPrintable(title), qPrintable(text));
    // std::_Exit may leave buffered output unwritten, so all streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace orv::shell
