/*
 * Opens a path only if it names a regular file, without following a final symbolic link, and reads
 * and writes it at absolute offsets. Full reads and writes loop over partial transfers and signal
 * interruptions. lock() takes the shared FileLock on the same descriptor, and isStillNamed()
 * checks that the path still leads to the opened file.
 */
#include "base/RegularFile.h"

#include "base/SystemFailure.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace orv::files {

Result<RegularFile> RegularFile::open(const QString &path, Access access)
{
    const int mode = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
    // O_NONBLOCK: a FIFO's open would wait for a writer; a regular file ignores it.
    const int fd = ::open(QFile::encodeName(path).constData(), mode | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // O_NOFOLLOW makes a final symbolic link fail with ELOOP.
    if (fd < 0 && errno == ELOOP)
        return fail(QStringLiteral("%1 is a link, which is not followed.").arg(path));
    if (fd < 0)
        return fail(systemFailure("Opening", path, errno));
    struct stat info {};
    // Folders, devices and FIFOs are closed and refused here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("%1 is not a file.").arg(path));
    }
    return RegularFile(fd, path, info);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_path(std::move(other.m_path)),
      m_info(other.m_info),
      m_reads(other.m_reads),
      m_lock(std::move(other.m_lock))
{
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFile::lock()
{
    auto taken = FileLock::take(m_fd, m_path);
    // Returns false both on a system error and when another opening holds the lock.
    if (!taken || !*taken)
        return false;
    m_lock.emplace(std::move(**taken));
    return true;
}

bool RegularFile::isStillNamed() const
{
    struct stat named {};
    return ::lstat(QFile::encodeName(m_path).constData(), &named) == 0 && named.st_dev == m_info.st_dev
           && named.st_ino == m_info.st_ino;
}

int64_t RegularFile::readAt(int64_t at, char *into, int64_t size)
{
    // Counts calls, not bytes.
    ++m_reads;
    int64_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, into + done, size_t(size - done), off_t(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // End of file: a short count is returned, which the caller compares with `size`.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool RegularFile::writeAt(int64_t at, const char *from, int64_t size)
{
    int64_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(m_fd, from + done, size_t(size - done), off_t(at + done));
        if (put < 0 && errno == EINTR)
            continue;
        // A zero-byte write would loop forever, so it fails like an error.
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

} // namespace orv::files
