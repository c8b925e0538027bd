/*
 * Builds the two take paths of a line, and the back-up name from the time of a take's last change
 * in the locale's long time format. It moves a replaced take into BU_Takes, under a name not yet
 * used there. It also chooses which of the two paths a new take is saved to.
 */
#include "TakeFiles.h"

#include "base/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace orv::audio {

namespace {

QString regionalTimeFormat()
{
    // The long format may end in a time-zone name, which a file name does not want.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Removing every 't' drops Qt's time-zone field, e.g. "h:mm:ss AP t" becomes "h:mm:ss AP"
    // after trimming.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

TakePaths takePaths(const QString &projectFolder, const QString &fileName)
{
    return {projectFolder + QLatin1Char('/') + fileName + QStringLiteral(".wav"),
            projectFolder + QStringLiteral("/TAG_") + fileName + QStringLiteral(".wav")};
}

bool takeExists(const TakePaths &paths) { return QFileInfo::exists(paths.wav) || QFileInfo::exists(paths.tag); }

QString backupName(const QString &fileName, const QDateTime &lastModified)
{
    QString time = QLocale().toString(lastModified.time(), regionalTimeFormat());
    // Colons are not allowed in file names on every platform; e.g. 14:05:09 gives
    // Line01_BU_14_05_09.wav.
    time.replace(QLatin1Char(':'), QLatin1Char('_'));
    return fileName + QStringLiteral("_BU_") + time + QStringLiteral(".wav");
}

Result<QString> backUpTake(const QString &takePath, const QString &projectFolder, const QString &fileName)
{
    const QFileInfo take(takePath);
    QDir backups(projectFolder + QStringLiteral("/BU_Takes"));
    if (!backups.exists() && !QDir().mkpath(backups.path()))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(backups.path()).toStdString());
    // The take's own last-modified time names the back-up, so it records when that take was made
    // rather than when it was replaced.
    const QString target = backups.filePath(files::freeName(backups, backupName(fileName, take.lastModified())));
    // QFile::rename refuses to replace an existing file.
    if (!QFile::rename(takePath, target))
        return fail(QStringLiteral("%1 cannot be moved to %2.").arg(takePath, target).toStdString());
    return target;
}

QString exportTarget(const TakePaths &paths, bool lineTagged, bool tagByRenaming)
{
    // A tagged line whose tags are not kept by renaming is still saved to <FileName>.wav.
    return lineTagged && tagByRenaming ? paths.tag : paths.wav;
}

} // namespace orv::audio
