/*
 * Reads and sets a file's last-write time through std::filesystem, converting between its file
 * clock and QDateTime in whole seconds, and writes or reads the dates the user sees in the
 * locale's formats.
 */
#include "rename/core/ReDate.h"

#include "rename/core/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <chrono>
#include <filesystem>

namespace orv::rename {

namespace fs = std::filesystem;
using std::chrono::seconds;

namespace {

// Qt's file-name encoding gives the bytes the file system expects.
fs::path toPath(const QString &path) { return fs::path(QFile::encodeName(path).toStdString()); }

// The first character of a locale format that is no field letter: its separator.
QChar separatorIn(const QString &format, QChar fallback)
{
    for (QChar c : format) {
        // Quote marks are skipped too, so a quoted literal's opening mark is never taken;
        // "dd.MM.yyyy" gives '.', and a format of letters only gives the fallback.
        if (!c.isLetter() && !c.isSpace() && c != '\'')
            return c;
    }
    return fallback;
}

} // namespace

int hoursValue(const QString &text)
{
    // A leading 2.5 becomes 2 and 3.5 becomes 4.
    return int(roundHalfEven(leadingNumber(text)));
}

Result<QDateTime> lastModified(const QString &path)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(toPath(path), error);
    if (error)
        return fail(QStringLiteral("The date of \"%1\" cannot be read: %2.")
                        .arg(path, QString::fromStdString(error.message())));
    // The file clock is mapped to the system clock and cut down to whole seconds before it becomes
    // a local QDateTime.
    const auto sys = std::chrono::floor<seconds>(fs::file_time_type::clock::to_sys(written));
    return QDateTime::fromSecsSinceEpoch(sys.time_since_epoch().count());
}

QString formatNewDate(const QDateTime &time)
{
    const QLocale locale;
    const QChar date = separatorIn(locale.dateFormat(QLocale::ShortFormat), '/');
    const QChar clock = separatorIn(locale.timeFormat(QLocale::ShortFormat), ':');
    // The month, day, year order is fixed and only the separators follow the locale: a locale
    // writing dd.MM.yy gives MM.dd.yyyy  HH:mm:ss.
    return time.toString(QStringLiteral("MM%1dd%1yyyy  HH%2mm%2ss").arg(date, clock));
}

bool SetFileDateTime(const QString &fileName, const QDateTime &theDate)
{
    // A leading dot counts as hidden.
    if (!theDate.isValid() || QFileInfo(fileName).fileName().startsWith('.'))
        return false;
    std::error_code error;
    const fs::path path = toPath(fileName);
    // status follows a link, so a link to a writable regular file has its target's time set.
    const fs::file_status status = fs::status(path, error);
    // The owner's write bit, not access(): a read-only file keeps its time even for root.
    if (error || !fs::is_regular_file(status) || (status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return false;
    const std::chrono::sys_seconds when{seconds(theDate.toSecsSinceEpoch())};
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(when), error);
    return !error;
}

bool SetFileDateTime(const QString &fileName, const QString &theDate)
{
    const QLocale locale;
    // Tried in turn: the locale's short and long date-time forms, ISO 8601, then a short date
    // alone at the start of that day.
    QDateTime parsed = locale.toDateTime(theDate, QLocale::ShortFormat);
    if (!parsed.isValid())
        parsed = locale.toDateTime(theDate, QLocale::LongFormat);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(theDate, Qt::ISODate);
    if (!parsed.isValid())
        parsed = locale.toDate(theDate, QLocale::ShortFormat).startOfDay();
    return SetFileDateTime(fileName, parsed);
}

} // namespace orv::rename
