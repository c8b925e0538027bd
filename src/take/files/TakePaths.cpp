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
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

bool isFile(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

Result<TakePaths> takePaths(const QString &projectFolder, const QString &fileName)
{
    if (Status usable = checkFileName(fileName); !usable)
        return usable.error();
    if (projectFolder.isEmpty())
        return fail("No project folder is chosen: import a script first.");
    const QString folder = projectFolder.endsWith(QLatin1Char('/')) && projectFolder.size() > 1
                               ? projectFolder.chopped(1)
                               : projectFolder;
    return TakePaths{folder, fileName, folder + QLatin1Char('/') + fileName + QStringLiteral(".wav"),
                     folder + QStringLiteral("/TAG_") + fileName + QStringLiteral(".wav"),
                     folder + QStringLiteral("/BU_Takes")};
}

std::optional<QString> existingTake(const TakePaths &paths)
{
    for (const QString *take : {&paths.wav, &paths.tag})
        if (isFile(*take))
            return *take;
    return std::nullopt;
}

QString backupName(const QString &fileName, const QDateTime &lastModified)
{
    QString time = QLocale().toString(lastModified.time(), regionalTimeFormat());
    time.replace(QLatin1Char(':'), QLatin1Char('_'));
    time.replace(QLatin1Char('/'), QLatin1Char('_'));
    return fileName + QStringLiteral("_BU_") + time + QStringLiteral(".wav");
}

} // namespace orv::take
