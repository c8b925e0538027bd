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

std::string text(const QString &s) { return s.toStdString(); }

bool writableFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    return ::access(native.constData(), W_OK | X_OK) == 0;
}

// "<base>.wav", then "<base>_2.wav", "<base>_3.wav" ... whichever is free.
QString freeName(const QDir &backup, const QString &fileName, QSet<QString> &taken)
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    QString candidate = fileName;
    for (int n = 2; taken.contains(candidate) || QFileInfo::exists(backup.filePath(candidate)); ++n)
        candidate = base + QStringLiteral("_") + QString::number(n) + suffix;
    taken.insert(candidate);
    return candidate;
}

} // namespace

Status moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without no-replace renames: a hard link fails on an existing name.
        if (::link(src.constData(), dst.constData()) == 0) {
            ::unlink(src.constData());
            return {};
        }
    }
    return fail("\"" + text(from) + "\" cannot be moved to \"" + text(to) + "\": " + std::strerror(errno));
}

Result<WavBackupPlan> planWavBackup(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return fail("The folder \"" + text(folder) + "\" does not exist.");
    if (!writableFolder(folder))
        return fail("The folder \"" + text(folder) + "\" cannot be written to.");

    WavBackupPlan plan{folder, {}};
    const QStringList wavs = dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    if (wavs.isEmpty())
        return plan;

    const QDir backup(dir.filePath(kPreviousBatchFolder));
    const QFileInfo backupInfo(backup.path());
    if (backupInfo.exists() && !(backupInfo.isDir() && writableFolder(backup.path())))
        return fail("The folder \"" + text(backup.path()) + "\" cannot receive the WAV files.");

    QSet<QString> taken;
    for (const QString &name : wavs) {
        if (name == QStringLiteral("Temp.wav"))
            continue;
        plan.moves.push_back({dir.filePath(name), backup.filePath(freeName(backup, name, taken))});
    }
    return plan;
}

Status carryOutWavBackup(const WavBackupPlan &plan)
{
    if (plan.moves.empty())
        return {};
    const QDir dir(plan.folder);
    if (!dir.exists(kPreviousBatchFolder) && !dir.mkdir(kPreviousBatchFolder))
        return fail("The folder \"" + text(dir.filePath(kPreviousBatchFolder)) + "\" cannot be created.");
    for (size_t i = 0; i < plan.moves.size(); ++i) {
        Status moved = moveWithoutReplacing(plan.moves[i].from, plan.moves[i].to);
        if (!moved) {
            for (size_t j = i; j-- > 0;)
                (void)moveWithoutReplacing(plan.moves[j].to, plan.moves[j].from);
            return moved;
        }
    }
    return {};
}

void undoWavBackup(const WavBackupPlan &plan)
{
    for (const WavMove &move : plan.moves)
        (void)moveWithoutReplacing(move.to, move.from);
}

} // namespace orv::import
