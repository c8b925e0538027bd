#include "base/AtomicRenames.h"

#include "base/SystemFailure.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orv::files {

int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without no-replace renames: a hard link fails on an existing name too.
        if (::link(source.constData(), target.constData()) == 0) {
            ::unlink(source.constData());
            return 0;
        }
    }
    return errno;
}

Status replaceAtomically(const QString &from, const QString &to)
{
    // rename(2) swaps the name in one step: no instant without a whole file under `to`.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return fail(systemFailure("Replacing", to, errno));
}

Status syncFolder(const QString &folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return fail(systemFailure("Writing", folder, errno));
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    if (error != 0)
        return fail(systemFailure("Writing", folder, error));
    return {};
}

} // namespace orv::files
