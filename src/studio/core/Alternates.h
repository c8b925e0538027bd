#pragma once
// Alternate takes: extra lines that repeat a line so that another take of the same
// text gets a file name of its own. An alternate's name is its source line's name,
// "_Alt_" and the time of its making; it sorts just after its source line.

#include "shell/core/SettingsDb.h"

#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

namespace orv::studio {

// The locale's long time text without its time-zone part, every ":" made "_"
// (14:05:33 gives "14_05_33").
QString alternateTimeText(const QTime &time, const QLocale &locale = QLocale());

// <source>_Alt_<time text>.
QString alternateName(const QString &sourceName, const QTime &time, const QLocale &locale = QLocale());

// The source's Sort (the number the shown text starts with) plus 0.1, kept to 15
// significant digits so that repeated steps do not drift (16.1 + 0.1 stays 16.2).
double alternateSort(const QString &sourceSortText);

// The source line's name: the text before the first "_Alt_" (letter case counts).
std::optional<QString> originalFileName(const QString &alternate);

struct NewAlternate {
    QString sourceName;
    QString sourceSortText;
    QString content;    // rich text as shown in the current cell
    QString comments;
    QTime madeAt;
};

// Adds the alternate's row after its source line (which must be in the table) and
// returns its name. A name already in the table (two alternates made in the same
// second) gets "_2", "_3", ... so no row is ever doubled.
Result<QString> insertAlternate(const shell::SettingsDb &db, const NewAlternate &alternate,
                                const QLocale &locale = QLocale());

// Moves the alternate's takes (<FileName>.wav, then TAG_<FileName>.wav) into
// BU_Takes as <FileName>.wav, numbering any name already there, and only then
// deletes its row. A take that cannot be moved keeps the row and is reported.
Status deleteAlternate(const shell::SettingsDb &db, const QString &projectFolder, const QString &fileName);

} // namespace orv::studio
