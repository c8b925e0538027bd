#pragma once
// The lock that marks a draft in use (RegularFile.h, DraftFile.h): an flock on the
// file's opening, taken without waiting. Some file systems have no locks at all (a
// network mount whose lock manager is missing, some FUSE mounts). There a draft is
// written and placed as anywhere else: the openings of this process still exclude one
// another, through a table of the files it locks, but a second program on the folder
// goes unnoticed, so the folder is noted for the user once.

#include "base/Result.h"

#include <QString>

#include <sys/types.h>

#include <optional>

namespace orv::files {

class FileLock {
public:
    // The lock of the opening `fd` of `path`: nothing when another opening holds it, an
    // error when the system refused for another reason.
    static Result<std::optional<FileLock>> take(int fd, const QString &path);

    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&) = delete;
    FileLock(const FileLock &) = delete;
    // Lets go of the table's entry; an flock goes with the opening's last descriptor.
    ~FileLock();

private:
    FileLock(dev_t device, ino_t inode, bool inTable) : m_device(device), m_inode(inode), m_inTable(inTable) {}

    dev_t m_device;
    ino_t m_inode;
    bool m_inTable; // taken in this process's table, where the file system has no locks
};

// A folder whose file system has no locks, and the system's words for what it said.
struct FolderWithoutLocks {
    QString folder;
    QString reason;
};

// The first folder without locks that this run met, once: nothing at every later call.
std::optional<FolderWithoutLocks> folderWithoutLocksToTell();

} // namespace orv::files
