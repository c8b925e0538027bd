/*
 * Copies a take into BU_Takes rather than moving it, so the take stays in place. Unlike
 * backUpTake, the name uses the current time and not the take's last change, and it is passed
 * through files::freeName with the folder.
 */
#include "audio/page/EditorPageFiles.h"

#include "audio/take/TakeFiles.h"
#include "base/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::audio {

Result<QString> copyTakeToBackUps(const QString &takePath, const QString &projectFolder, const QString &fileName)
{
    QDir backups(projectFolder + QStringLiteral("/BU_Takes"));
    if (!backups.exists() && !QDir().mkpath(backups.path()))
        return fail(QStringLiteral("The folder %1 cannot be created.").arg(backups.path()).toStdString());
    // Two copies made within the same second share a time, so the freed name is what keeps them
    // apart.
    const QString target = backups.filePath(files::freeName(backups, backupName(fileName, QDateTime::currentDateTime())));
    // QFile::copy refuses to replace an existing file.
    if (!QFile::copy(takePath, target))
        return fail(QStringLiteral("%1 cannot be copied to %2.").arg(takePath, target).toStdString());
    return target;
}

} // namespace orv::audio
