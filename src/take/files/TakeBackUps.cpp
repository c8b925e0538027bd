/*
 * Puts a line's takes into the back-up folder by moving, hard-linking or copying them, never
 * replacing an entry already there. Each public call builds a back-up name (from the take's last
 * change, the line's plain take name, or the current time) and hands a placing action to
 * placeInBackUps. placeInBackUps makes sure the folder exists, picks a free name and tries again
 * when that name is taken before the action runs. linkToBackUps first walks the names an earlier
 * cut-off save could have used and reuses one that already holds the take. Every failure comes
 * back as a Status or Result whose message names the take or the line.
 */
#include "take/files/TakeBackUps.h"

#include "base/RegularFile.h"
#include "base/SafeFiles.h"
#include "take/files/TakeName.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace orv::take {

namespace {

// Builds a failure from `what`, a colon and the system's text for the errno value `error`.
Status failed(const QString &what, int error)
{
    return fail(what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

QDateTime lastChange(const QString &path)
{
    struct stat info {};
    // lstat reads a link's own time, not its target's; when nothing can be read, the back-up is
    // named for the current time instead.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QDateTime::currentDateTime();
    // Only whole seconds are kept, which is all backupName's time of day shows.
    return QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
}

// Tries the free names in turn: another program may take one between the look and the move.
template <class Place>
Result<QString> placeInBackUps(const TakePaths &paths, const QString &name, Place place)
{
    // The folder is checked on each call, so a BU_Takes that was removed or replaced meanwhile is
    // caught before anything is placed.
    if (Status folder = ensureBackUpFolder(paths); !folder)
        return folder.error();
    const QDir backUps(paths.backUps);
    Status placed;
    // Ten attempts at most: freeName gives a name free at the moment of looking, and `place`
    // refuses to replace, so a name taken in between fails and the loop looks again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString target = backUps.filePath(files::freeName(backUps, name));
        placed = place(target);
        if (placed)
            return target;
        // When the target still does not exist, the failure was no name clash (permissions, a full
        // disk), so another name would fail the same way.
        if (!entryExists(target))
            break;
    }
    // `placed` holds the last attempt's failure, either the tenth clash or the first failure that
    // was no clash.
    return fail(QStringLiteral("The take of line \"%1\" cannot be backed up: ").arg(paths.fileName)
                + placed.reason());
}

Result<QString> moveInto(const TakePaths &paths, const QString &take, const QString &name)
{
    return placeInBackUps(paths, name, [&](const QString &target) { return files::moveWithoutReplacing(take, target); });
}

// Both opened as regular files only: a take that is a FIFO or a link is never waited on
// nor followed, and holds no copy.
bool sameBytes(const QString &a, const QString &b)
{
    // The sizes are compared first; then both files are read in 64 KiB blocks at the same offsets.
    // A 100000-byte file is read as 65536 bytes and then 34464, and any short read, failed read or
    // differing block gives false.
    auto one = files::RegularFile::open(a, files::RegularFile::Access::Read);
    auto other = files::RegularFile::open(b, files::RegularFile::Access::Read);
    if (!one || !other || one->size() != other->size())
        return false;
    constexpr int64_t kBlock = 1 << 16;
    QByteArray mine(kBlock, Qt::Uninitialized), theirs(kBlock, Qt::Uninitialized);
    for (int64_t at = 0; at < one->size(); at += kBlock) {
        const int64_t got = one->readAt(at, mine.data(), kBlock);
        if (got <= 0 || other->readAt(at, theirs.data(), kBlock) != got
            || std::memcmp(mine.constData(), theirs.constData(), size_t(got)) != 0)
            return false;
    }
    return true;
}

// True when `candidate` holds the take `original` describes, as `kept` counts it.
bool holdsTake(const QString &take, const struct stat &original, const QString &candidate, KeptAs kept)
{
    struct stat info {};
    // A candidate that cannot be read is not the take, and the caller goes on to the next name.
    if (::lstat(QFile::encodeName(candidate).constData(), &info) != 0)
        return false;
    // Same device and inode means the candidate is a hard link to the take itself, which counts
    // under either KeptAs.
    if (info.st_dev == original.st_dev && info.st_ino == original.st_ino)
        return true;
    // Only SameFileOrCopy accepts a distinct file, and only a regular one whose size and
    // modification time match to the nanosecond; the byte comparison runs last because it is the
    // costliest check.
    return kept == KeptAs::SameFileOrCopy && S_ISREG(info.st_mode) && info.st_size == original.st_size
           && info.st_mtim.tv_sec == original.st_mtim.tv_sec && info.st_mtim.tv_nsec == original.st_mtim.tv_nsec
           && sameBytes(take, candidate);
}

} // namespace

Status ensureBackUpFolder(const TakePaths &paths)
{
    const QByteArray folder = QFile::encodeName(paths.backUps);
    struct stat info {};
    // lstat does not follow a link, so a link named BU_Takes counts as no folder and is refused.
    if (::lstat(folder.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return {};
        return fail(QStringLiteral("%1 is not a folder: the earlier take cannot be backed up there.")
                        .arg(paths.backUps));
    }
    // EEXIST is let through because another program may make the folder between the lstat and the
    // mkdir.
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        return failed(QStringLiteral("The folder %1 cannot be created").arg(paths.backUps), errno);
    return {};
}

Result<QString> moveToBackUps(const TakePaths &paths, const QString &take)
{
    // Named for the take's last change, so a take last changed at 14:05:09 is kept under the name
    // of that time of day.
    return moveInto(paths, take, backupName(paths.fileName, lastChange(take)));
}

Result<QString> moveToBackUpsUnderLineName(const TakePaths &paths, const QString &take)
{
    // The untagged "<FileName>.wav", so both the plain and the tagged take of a deleted line end
    // up under one name and its numbered forms.
    return moveInto(paths, take, takeFileName(paths.fileName, false));
}

Result<BackUpLink> linkToBackUps(const TakePaths &paths, const QString &take, KeptAs kept)
{
    struct stat original {};
    // errno is read before anything else can overwrite it.
    if (::lstat(QFile::encodeName(take).constData(), &original) != 0)
        return failed(QStringLiteral("The take %1 cannot be backed up").arg(take), errno).error();
    const QString name = backupName(paths.fileName, lastChange(take));
    // A save cut off after its back-up left this very take under one of the taken names.
    const QDir backUps(paths.backUps);
    QString candidate = name;
    // Checks the name, then numberedName(name, 2), (name, 3), and so on, stopping at the first
    // name that does not exist; none of the names checked is replaced.
    for (int n = 2; entryExists(backUps.filePath(candidate)); ++n) {
        if (holdsTake(take, original, backUps.filePath(candidate), kept))
            return BackUpLink{backUps.filePath(candidate), false};
        candidate = files::numberedName(name, n);
    }
    // No name held the take, so a new hard link is made under a free name; made is then true.
    auto placed = placeInBackUps(paths, name,
                                 [&](const QString &target) { return files::linkWithoutReplacing(take, target); });
    if (!placed)
        return placed.error();
    return BackUpLink{*placed, true};
}

Result<QString> copyToBackUps(const TakePaths &paths, const QString &take)
{
    // Named for the moment of copying, not the take's last change.
    return placeInBackUps(paths, backupName(paths.fileName, QDateTime::currentDateTime()), [&](const QString &target) { return files::copyWithoutReplacing(take, target); });
}

} // namespace orv::take
