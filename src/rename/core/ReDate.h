#pragma once
// Moving a file's last-write time by whole hours. The shift is made on the absolute
// time, so a file moved across a change to or from daylight time keeps the exact
// distance in hours.

#include "base/Result.h"

#include <QDateTime>
#include <QString>

namespace orv::rename {

// The number of hours the box asks for: its leading number, rounded to whole hours
// (halves to the even number); 0 when the text does not begin with a number.
int hoursValue(const QString &text);

// The file's last-write time to the second (milliseconds dropped), in local time.
Result<QDateTime> lastModified(const QString &path);

// "mm/dd/yyyy  hh:mm:ss" (24-hour), with the user's date and time separators.
QString formatNewDate(const QDateTime &time);

// Sets only the last-write time of a visible, writable regular file to `theDate`
// (whole seconds). False, changing nothing, for a missing, hidden or read-only file,
// a folder, or an invalid date.
bool SetFileDateTime(const QString &fileName, const QDateTime &theDate);
// The same with the date as text in the user's date format; false when it is not a date.
bool SetFileDateTime(const QString &fileName, const QString &theDate);

} // namespace orv::rename
