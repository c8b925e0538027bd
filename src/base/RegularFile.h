#pragma once
// A file opened by a name in a folder the program does not control alone (a project
// folder is shared, copied, unpacked): only a regular file is opened, a link is never
// followed and a FIFO or a device is never waited on. Every read of a left draft goes
// through here, so it can neither hang nor reach a file outside the folder.
//
// The lock is the one record of a draft in use: a program that writes or holds a draft
// keeps it locked on its open descriptor, and whoever finds a draft tries the lock
// without waiting and leaves a locked draft alone. The lock belongs to the opening (an
// flock), so two openings in one process exclude each other as two processes do
// (FileLock.h, also for a file system without locks).

#include "base/FileLock.h"
#include "base/Result.h"

#include <QString>

#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace orv::files {

class RegularFile {
public:
    enum class Access { Read, ReadWrite };

    // Opens `path` when it names a regular file. A link, a FIFO, a device or a folder
    // is refused without being followed, read or waited on.
    static Result<RegularFile> open(const QString &path, Access access);

    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&) = delete;
    RegularFile(const RegularFile &) = delete;
    ~RegularFile();

    int fd() const { return m_fd; }
    const QString &path() const { return m_path; }
    // What the opening found: its size, its times, its names (st_nlink).
    const struct stat &info() const { return m_info; }
    int64_t size() const { return int64_t(m_info.st_size); }
    bool hasOtherNames() const { return m_info.st_nlink > 1; }

    // The file's lock, without waiting: false when another opening holds it (or the
    // system refused the lock), which leaves the file alone.
    bool lock();
    // True while the name it was opened by still holds this very file.
    bool isStillNamed() const;

    // Reads up to `size` bytes at `at`; the bytes read, or -1.
    int64_t readAt(int64_t at, char *into, int64_t size);
    // Writes all `size` bytes at `at`.
    bool writeAt(int64_t at, const char *from, int64_t size);
    // How many reads this opening made: a bound on what judging a file costs.
    int reads() const { return m_reads; }

private:
    RegularFile(int fd, QString path, const struct stat &info) : m_fd(fd), m_path(std::move(path)), m_info(info) {}

    int m_fd = -1;
    QString m_path;
    struct stat m_info {};
    int m_reads = 0;
    std::optional<FileLock> m_lock; // after m_fd's close in the destructor: the lock is held to the end
};

} // namespace orv::files
