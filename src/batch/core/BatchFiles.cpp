/*
 * Picks a run's files from a folder listing, checks Raw_Files for leftovers, moves the files in
 * with a rollback, and derives temporary and output names, each passed through freeName so no step
 * replaces an entry.
 */
#include "batch/core/BatchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv::batch {

QStringList listAudioFiles(const QString &folder, const QString &extension)
{
    const QString ending = QStringLiteral(".") + extension;
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries)
        if (name.endsWith(ending, Qt::CaseInsensitive) && name.size() > ending.size())
            names << name;
    return names;
}

QString rawFolderOf(const QString &projectFolder) { return projectFolder + QStringLiteral("/") + kRawFolderName; }

bool rawFolderHoldsFiles(const QString &projectFolder)
{
    const QFileInfo raw(rawFolderOf(projectFolder));
    // A dangling link does not exist() but is a link, so it counts as present and is then reported
    // as holding files.
    if (!raw.exists() && !raw.isSymLink())
        return false;
    // A folder it cannot list may hold anything.
    if (!raw.isDir() || raw.isSymLink() || !raw.isReadable())
        return true;
    // Hidden and system entries are listed too, so any entry at all, not only sound files, makes
    // Raw_Files unusable.
    return !QDir(raw.filePath())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

Result<std::vector<RunFile>> moveIntoRawFolder(const QString &folder, const QStringList &names,
                                               const QString &rawFolder)
{
    std::vector<RunFile> moved;
    const QDir project(folder);
    const QDir raw(rawFolder);
    for (const QString &name : names) {
        const QString rawName = freeName(rawFolder, name);
        Status status = moveWithoutReplacing(project.filePath(name), raw.filePath(rawName));
        if (!status) {
            // The files moved so far go back in reverse order; a failure of that move back is
            // ignored and the first failure is the one returned.
            for (auto file = moved.rbegin(); file != moved.rend(); ++file)
                (void)moveWithoutReplacing(raw.filePath(file->rawName), project.filePath(file->name));
            return status.error();
        }
        moved.push_back({name, rawName});
    }
    return moved;
}

QString tempNameFor(const QString &rawFolder, const QString &rawName)
{
    return freeName(rawFolder, kTempPrefix + rawName);
}

Result<QString> outputPathFor(const QString &folder, const QString &name, const QString &extension)
{
    if (name.size() <= 4)
        return fail(QStringLiteral("\"%1\" is too short a name to give its result a name.").arg(name));
    // The last 4 characters are dropped whatever they are: "song.wav" leaves "song", to which
    // `extension` is appended unchanged.
    return QDir(folder).filePath(freeName(folder, name.left(name.size() - 4) + extension));
}

} // namespace orv::batch
