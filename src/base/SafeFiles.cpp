/*
 * Implements the no-replace moves, links and copies and the free-name search on POSIX calls. A
 * copy opens the source, through RegularFile when links at the source are refused or else by a
 * nonblocking open checked with fstat, streams its bytes into a DraftFile beside the target, sets
 * mode and optionally last-write time on the draft's descriptor, and places the draft without
 * replacing. Linking falls back to that copy when the file system refuses hard links. freeName
 * tries numbered names until neither the folder nor the caller's predicate claims one.
 */
#include "base/SafeFiles.h"

#include "base/DraftFile.h"
#include "base/RegularFile.h"
#include "base/SystemFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::files {

namespace {

// Copies from the current offset of `from` in 64 KiB chunks until read returns 0; a read
// interrupted by a signal is retried, and any other read or write failure is reported with the
// path it concerns.
Status copyContent(int from, int to, const QString &source, const QString &target)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return {};
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemFailure("Reading", source, errno));
        }
        // A write may take fewer bytes than asked, so the rest of the chunk is written again:
        // 65536 read and 40000 written leaves 25536 to write from buffer + 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                return fail(systemFailure("Writing", target, errno));
            // An interrupted write (put < 0 with EINTR) adds nothing and is tried again.
            done += put > 0 ? put : 0;
        }
    }
}

// Closes a descriptor on every way out.
struct OpenFile {
    int fd;
    ~OpenFile() { if (fd >= 0) ::close(fd); }
};

// Copies the regular file open at `from`, whose status is `original`, to a new `to`.
Status copyOpened(int from, const struct stat &original, const QString &source, const QString &to, LastWriteTime time)
{
    Result<DraftFile> draft = DraftFile::beside(to);
    if (!draft)
        return draft.error();
    if (Status copied = copyContent(from, draft->fd(), source, to); !copied)
        return copied;
    // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file-type bits
    // of st_mode.
    if (::fchmod(draft->fd(), original.st_mode & 07777) != 0)
        return fail(systemFailure("Writing", to, errno));
    if (time == LastWriteTime::Original) {
        // futimens takes the access time first, then the modification time; UTIME_OMIT leaves the
        // access time as it is, so only the last-write time is copied from the original.
        const struct timespec times[2] = {{0, UTIME_OMIT}, original.st_mtim};
        if (::futimens(draft->fd(), times) != 0)
            return fail(systemFailure("Writing", to, errno));
    }
    // `false` asks place not to replace, the opposite of the `true` saveReplacing passes.
    return draft->place(to, false);
}

} // namespace

bool entryExists(const QString &path)
{
    // lstat, not stat: a dangling link still holds its name.
    struct stat info {};
    // Any lstat failure, a permission error on a folder of the path too, counts as no entry.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

Status moveWithoutReplacing(const QString &from, const QString &to)
{
    // renameNoReplace gives an error number, 0 on success.
    const int error = renameNoReplace(from, to);
    if (error == 0)
        return {};
    return fail(QStringLiteral("\"%1\" cannot be moved to \"%2\": %3").arg(from, to, systemReason(error)));
}

Status linkWithoutReplacing(const QString &from, const QString &to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    // errno is saved at once, before any later call can change it.
    const int error = errno;
    // These errors mean the file system or its rules refuse the link, so `to` gets a copy instead,
    // with the original's last-write time and the default LinkAtSource::Refused.
    switch (error) {
    case EPERM:      // a file system without hard links, or links to others' files forbidden
    case EXDEV:
    case EMLINK:
    case EOPNOTSUPP:
        return copyWithoutReplacing(from, to, LastWriteTime::Original);
    case EEXIST:
        return fail(QStringLiteral("Cannot keep %1 as %2: a file of that name already exists.").arg(from, to));
    default:
        return fail(QStringLiteral("Cannot keep %1 as %2: %3").arg(from, to, systemReason(error)));
    }
}

Status copyWithoutReplacing(const QString &from, const QString &to, LastWriteTime time, LinkAtSource link)
{
    // A taken name, a dangling link too, is refused before the source is opened or a draft is
    // made.
    if (entryExists(to))
        return fail(QStringLiteral("Cannot copy to %1: a file of that name already exists.").arg(to));
    if (link == LinkAtSource::Refused) {
        auto source = RegularFile::open(from, RegularFile::Access::Read);
        if (!source)
            return fail(QStringLiteral("Cannot copy %1: %2").arg(from, source.reason()));
        return copyOpened(source->fd(), source->info(), from, to, time);
    }
    // O_NONBLOCK: a FIFO under a take's name is refused below, never waited on.
    const OpenFile source{::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat original {};
    // fstat runs only after open succeeded, so errno is that of whichever call failed.
    if (source.fd < 0 || ::fstat(source.fd, &original) != 0)
        return fail(systemFailure("Reading", from, errno));
    // A folder, FIFO or device reached through a followed link is refused here; O_NONBLOCK let the
    // open of a FIFO return at once.
    if (!S_ISREG(original.st_mode))
        return fail(QStringLiteral("Cannot copy %1: it is not a file.").arg(from));
    return copyOpened(source.fd, original, from, to, time);
}

QString numberedName(const QString &name, int n)
{
    // completeBaseName drops only the last suffix: "take.v1.wav" with 3 gives "take.v1_3.wav", and
    // "take" with 3 gives "take_3".
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    return info.completeBaseName() + QStringLiteral("_") + QString::number(n) + suffix;
}

QString freeName(const QDir &folder, const QString &name, const std::function<bool(const QString &)> &alsoTaken)
{
    const auto taken = [&](const QString &candidate) {
        // alsoTaken is asked only when the folder holds no such entry, and an empty alsoTaken
        // claims nothing.
        return entryExists(folder.filePath(candidate)) || (alsoTaken && alsoTaken(candidate));
    };
    QString candidate = name;
    // Nothing reserves the name found; callers then move or copy without replacing, so a name
    // taken in between makes that step fail instead of overwriting.
    for (int n = 2; taken(candidate); ++n)
        candidate = numberedName(name, n);
    return candidate;
}

} // namespace orv::files
