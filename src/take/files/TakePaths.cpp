/*
 * Builds a line's paths from the project folder and a checked FileName, finds which of its two
 * take files exists, and makes the names of back-ups and recovered recordings.
 */
#include "take/files/TakePaths.h"

#include "take/files/TakeName.h"

#include <QFile>
#include <QLocale>

#include <sys/stat.h>

namespace orv::take {

namespace {

QString regionalTimeFormat()
{
    // The long format may end in a time-zone name, which a file name does not want.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // In Qt's time formats "t" is the time-zone field; every "t" is removed and the spaces it
    // leaves at the ends are trimmed.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

bool isFile(const QString &path)
{
    struct stat info {};
    // stat follows links, so a link to a regular file counts as a take, and a link to a folder
    // does not.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

QString backUpFolderOf(const QString &projectFolder)
{
    return projectFolder + QStringLiteral("/BU_Takes");
}

Result<TakePaths> takePaths(const QString &projectFolder, const QString &fileName)
{
    // The FileName is checked first, so a bad name is reported even when no project folder is
    // chosen.
    if (Status usable = checkFileName(fileName); !usable)
        return usable.error();
    if (projectFolder.isEmpty())
        return fail("No project folder is chosen: import a script first.");
    // One trailing slash is dropped ("/p/" gives "/p"), but "/" alone is kept so that the root
    // does not become an empty folder name.
    const QString folder = projectFolder.endsWith(QLatin1Char('/')) && projectFolder.size() > 1
                               ? projectFolder.chopped(1)
                               : projectFolder;
    const QString inFolder = folder + QLatin1Char('/');
    return TakePaths{folder, fileName, inFolder + takeFileName(fileName, false), inFolder + takeFileName(fileName, true),
                     backUpFolderOf(folder)};
}

std::optional<QString> existingTake(const TakePaths &paths)
{
    // The plain name is tried first, so when both files exist the untagged one is returned.
    for (const QString *take : {&paths.wav, &paths.tag})
        if (isFile(*take))
            return *take;
    return std::nullopt;
}

QString backupName(const QString &fileName, const QDateTime &lastModified)
{
    // Only the time of day goes into the name, not the date; a format giving "14:05:09" makes
    // "Line1_BU_14_05_09.wav".
    QString time = QLocale().toString(lastModified.time(), regionalTimeFormat());
    time.replace(QLatin1Char(':'), QLatin1Char('_'));
    time.replace(QLatin1Char('/'), QLatin1Char('_'));
    return wavFileName(fileName + QStringLiteral("_BU_") + time);
}

QString recoveredName(const QString &fileName, const QDateTime &written)
{
    // A fixed format, whatever the region's settings, so recovered names sort by the time they
    // were written.
    return wavFileName(fileName + QStringLiteral("_Recovered_") + written.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

} // namespace orv::take
