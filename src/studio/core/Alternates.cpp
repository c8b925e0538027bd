/*
 * Adds and removes alternate lines in the script table. insertAlternate checks the source name,
 * looks the source up, builds the alternate's name with alternateName and probes the table for a
 * free one, then inserts a row whose Sort puts it after the source. deleteAlternate moves any
 * takes of the line into the backup folder first and deletes the row only when every move
 * succeeded.
 */
#include "studio/core/Alternates.h"

#include "studio/core/GridModel.h"
#include "studio/core/Numbers.h"

#include "take/files/TakeBackUps.h"
#include "take/files/TakePaths.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace orv::studio {

// The pattern drops the zone letters with their spaces: "HH:mm:ss t" becomes "HH:mm:ss" after
// trimming.
QString alternateTimeText(const QTime &time, const QLocale &locale)
{
    // The long format may name the time zone ("t", "tttt"): that part is no time of day.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.replace(zone, QStringLiteral(" "));
    // Only ":" is replaced, after formatting, so any other separator a locale uses stays in the
    // name.
    return locale.toString(time, format.trimmed()).replace(QLatin1Char(':'), QLatin1Char('_'));
}

QString alternateName(const QString &sourceName, const QTime &time, const QLocale &locale)
{
    return sourceName + kAlternateMarker + alternateTimeText(time, locale);
}

// The text round trip removes binary noise: 0.2 + 0.1 gives 0.30000000000000004, printed with 15
// digits as "0.3" and read back as 0.3.
double alternateSort(const QString &sourceSortText)
{
    const double sort = leadingNumber(sourceSortText) + 0.1;
    return QString::number(sort, 'g', 15).toDouble();
}

std::optional<QString> originalFileName(const QString &alternate)
{
    // Only the first marker counts, so a name holding it twice keeps the second one in the result;
    // no marker gives nothing.
    const qsizetype at = alternate.indexOf(kAlternateMarker, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    return alternate.left(at);
}

Result<QString> insertAlternate(const shell::SettingsDb &db, const NewAlternate &alternate, const QLocale &locale)
{
    if (!isUsableFileName(alternate.sourceName))
        return fail(QStringLiteral("The file name \"") + alternate.sourceName
                         + QStringLiteral("\" cannot name a take, so no alternate is made of it."));
    // An outer failure is a database error and is passed on; an empty inner value means the line
    // is absent.
    auto source = db.findLine(alternate.sourceName);
    if (!source)
        return source.error();
    if (!*source)
        return fail(QStringLiteral("The line \"") + alternate.sourceName
                         + QStringLiteral("\" is not in the script, so no alternate is made of it."));
    const QString base = alternateName(alternate.sourceName, alternate.madeAt, locale);
    QString name = base;
    // Tries the base name, then base_2, base_3 and on, one query each, until a name is not found;
    // with base and base_2 taken the row gets base_3.
    for (int n = 2;; ++n) {
        auto existing = db.findLine(name);
        if (!existing)
            return existing.error();
        if (!*existing)
            break;
        name = base + QLatin1Char('_') + QString::number(n);
    }
    shell::ScriptLine line;
    line.sort = alternateSort(alternate.sourceSortText);
    line.fileName = name;
    line.content = alternate.content;
    line.comments = shell::writtenEvenIfEmpty(alternate.comments);   // the rest stays NULL
    if (auto inserted = db.insertLine(line); !inserted)
        return inserted.error();
    return name;
}

// The checks run in order: the name, the paths, the backup folder, then each move; any failure
// returns before the row is touched.
Status deleteAlternate(const shell::SettingsDb &db, const QString &projectFolder, const QString &fileName)
{
    if (!isUsableFileName(fileName))
        return fail(QStringLiteral("The file name \"") + fileName + QStringLiteral("\" cannot name a take."));
    // Without a project folder the line has no take files to keep.
    if (auto paths = take::takePaths(projectFolder, fileName)) {
        // BU_Takes must be the project folder's own: a link there could lead the takes anywhere.
        if (QFileInfo::exists(paths->wav) || QFileInfo::exists(paths->tag))
            if (Status folder = take::ensureBackUpFolder(*paths); !folder)
                return folder;
        // The plain take moves before the TAG take, each only if it exists.
        for (const QString &take : {paths->wav, paths->tag})
            if (QFileInfo::exists(take))
                if (auto moved = take::moveToBackUpsUnderLineName(*paths, take); !moved)
                    return moved.error();
    }
    return db.deleteLine(fileName);
}

} // namespace orv::studio
