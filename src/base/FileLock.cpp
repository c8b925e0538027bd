/*
 * Takes an exclusive, non-waiting flock on a file's opening. Where the file system has no locks,
 * it falls back to a process-wide table keyed by device and inode, which excludes openings within
 * this process only. The first such folder is remembered under the same mutex and handed out once
 * by folderWithoutLocksToTell. A FileLock that entered the table erases its entry on destruction.
 */
#include "base/FileLock.h"

#include "base/SystemFailure.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <utility>

namespace orv::files {

namespace {

// What a file system without locks answers an flock with.
bool meansNoLocks(int error)
{
    // EINVAL is among these because some file systems give it for an flock they cannot do.
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS || error == EINVAL;
}

struct LocksOfThisProcess {
    std::mutex guard;
    std::set<std::pair<dev_t, ino_t>> held; // the files locked here where the file system has no locks
    std::optional<FolderWithoutLocks> firstFolder;
    bool told = false;
};

LocksOfThisProcess &locks()
{
    static LocksOfThisProcess all;
    return all;
}

} // namespace

Result<std::optional<FileLock>> FileLock::take(int fd, const QString &path)
{
    int done;
    do
        done = ::flock(fd, LOCK_EX | LOCK_NB);
    while (done != 0 && errno == EINTR);
    const int error = done == 0 ? 0 : errno;
    // A real flock needs no table entry: it ends with the opening's last descriptor.
    if (error == 0)
        return std::optional<FileLock>(FileLock(0, 0, false)); // the flock goes with the opening
    // Another opening holds the lock, which is contention and not an error.
    if (error == EWOULDBLOCK)
        return std::optional<FileLock>();
    if (!meansNoLocks(error))
        return fail(systemFailure("Locking", path, error));
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(systemFailure("Locking", path, errno));
    LocksOfThisProcess &all = locks();
    std::lock_guard lock(all.guard);
    // Only the first folder met is kept, however many more lack locks.
    if (!all.firstFolder)
        all.firstFolder = FolderWithoutLocks{QFileInfo(path).absolutePath(), systemReason(error)};
    // A second insert of the same device and inode means another opening in this process holds it.
    if (!all.held.insert({info.st_dev, info.st_ino}).second)
        return std::optional<FileLock>();
    return std::optional<FileLock>(FileLock(info.st_dev, info.st_ino, true));
}

FileLock::FileLock(FileLock &&other) noexcept
    : m_device(other.m_device), m_inode(other.m_inode), m_inTable(std::exchange(other.m_inTable, false))
{
}

FileLock::~FileLock()
{
    if (!m_inTable)
        return;
    LocksOfThisProcess &all = locks();
    std::lock_guard lock(all.guard);
    all.held.erase({m_device, m_inode});
}

std::optional<FolderWithoutLocks> folderWithoutLocksToTell()
{
    LocksOfThisProcess &all = locks();
    std::lock_guard lock(all.guard);
    if (all.told || !all.firstFolder)
        return std::nullopt;
    all.told = true;
    return all.firstFolder;
}

} // namespace orv::files
