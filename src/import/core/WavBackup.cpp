/*
 * Plans and carries out moving a folder's WAV files into its back-up folder without overwriting.
 * planWavBackup checks the folders and fixes every target name before anything moves.
 * carryOutWavBackup performs the moves in plan order and reverses them on the first failure.
 * undoWavBackup moves a carried-out plan back.
 */
#include "import/core/WavBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv::import {

namespace {

// Asked with the rights the moves themselves run with (the effective ones), as the
// moves would find them.
bool writableFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // AT_EACCESS makes the check use the effective IDs. Write and search rights are both needed to
    // add entries to a folder and remove them.
    return ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A free name in the back-up folder that no other file of this move has been given.
QString takeFreeName(const QDir &backup, const QString &fileName, QSet<QString> &taken)
{
    const QString name = files::freeName(backup, fileName, [&taken](const QString &candidate) { return taken.contains(candidate); });
    taken.insert(name);
    return name;
}

} // namespace

Result<WavBackupPlan> planWavBackup(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return fail(QStringLiteral("The folder \"%1\" does not exist.").arg(folder));
    if (!writableFolder(folder))
        return fail(QStringLiteral("The folder \"%1\" cannot be written to.").arg(folder));

    WavBackupPlan plan{folder, {}};
    // The list is sorted by name, so moves and any numbered names follow name order.
    const QStringList wavs = dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    // A folder without WAV files gives an empty plan, and the back-up folder is not checked at
    // all.
    if (wavs.isEmpty())
        return plan;

    const QDir backup(dir.filePath(kPreviousBatchFolder));
    const QFileInfo backupInfo(backup.path());
    // A missing back-up folder is accepted here; carryOutWavBackup creates it.
    if (backupInfo.exists() && !(backupInfo.isDir() && writableFolder(backup.path())))
        return fail(QStringLiteral("The folder \"%1\" cannot receive the WAV files.").arg(backup.path()));

    QSet<QString> taken;
    for (const QString &name : wavs) {
        // The comparison is exact, so "temp.wav" is moved like any other file.
        if (name == QStringLiteral("Temp.wav"))
            continue;
        // Because nothing has moved yet, freeName cannot see the names planned so far; taken keeps
        // two files of this plan from getting the same target.
        plan.moves.push_back({dir.filePath(name), backup.filePath(takeFreeName(backup, name, taken))});
    }
    return plan;
}

Status carryOutWavBackup(const WavBackupPlan &plan)
{
    // An empty plan succeeds without creating the back-up folder.
    if (plan.moves.empty())
        return {};
    const QDir dir(plan.folder);
    if (!dir.exists(kPreviousBatchFolder) && !dir.mkdir(kPreviousBatchFolder))
        return fail(QStringLiteral("The folder \"%1\" cannot be created.").arg(dir.filePath(kPreviousBatchFolder)));
    for (size_t i = 0; i < plan.moves.size(); ++i) {
        Status moved = moveWithoutReplacing(plan.moves[i].from, plan.moves[i].to);
        if (!moved) {
            // Moves done so far go back in reverse order, and their failures are ignored. The
            // reason returned is that of the move that failed.
            for (size_t j = i; j-- > 0;)
                (void)moveWithoutReplacing(plan.moves[j].to, plan.moves[j].from);
            return moved;
        }
    }
    return {};
}

void undoWavBackup(const WavBackupPlan &plan)
{
    // Each move is reversed in plan order, and a failure does not stop the rest.
    for (const WavMove &move : plan.moves)
        (void)moveWithoutReplacing(move.to, move.from);
}

} // namespace orv::import
