/*
 * Makes hidden draft files named ".<name>.<kind>-<tag>" beside a target, opened exclusively and
 * locked before use, then turns them into the target by an atomic rename or removes them. A
 * growing recording's draft moves between kinds (rec, stop, refused, part) by no-replace renames
 * that keep its tag, so a cut-off run leaves a name that says how far it got. The left* functions
 * scan a folder for each kind by pattern so a later start can find them. The lock is held through
 * a second descriptor, so closing the writing descriptor after completion keeps the draft locked
 * until the object goes.
 */
#include "base/DraftFile.h"

#include "base/AtomicRenames.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace orv::files {

namespace {

QString randomTag()
{
    // The size minus one drops the closing NUL, so the tag uses only the 62 letters and digits.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 8; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return tag;
}

// These kind words appear in draft names and must match the patterns of the left* scanners below.
const QString kComplete = QStringLiteral("part");
const QString kGrowing = QStringLiteral("rec");
const QString kStopped = QStringLiteral("stop");
const QString kRefused = QStringLiteral("refused");

// A hidden name beside `target` that says whose draft it is and of which kind.
QString draftName(const QString &target, const QString &kind = kComplete)
{
    const QFileInfo info(target);
    // For "/d/a.wav" and kind "rec" this gives "/d/.a.wav.rec-" followed by eight random letters.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + kind + QLatin1Char('-')
           + randomTag();
}

// True when `path` holds the file open at `fd`.
bool namesFile(const QString &path, int fd)
{
    struct stat named {}, open {};
    // lstat does not follow links, so a symbolic link put at `path` never counts as the open file.
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

std::vector<LeftDraft> draftsOfKind(const QString &folder, const QRegularExpression &names)
{
    std::vector<LeftDraft> found;
    const QDir dir(folder);
    // QDir::Hidden is needed because every draft name starts with a dot.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const auto match = names.match(name);
        struct stat info {};
        const QString path = dir.filePath(name);
        // Only regular files are taken (links and folders with a matching name are skipped), and
        // capture 1 is the target's file name.
        if (match.hasMatch() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
            found.push_back({path, match.captured(1)});
    }
    return found;
}

} // namespace

std::vector<LeftDraft> leftDrafts(const QString &folder)
{
    // The part tag allows six to eight letters; the other kinds allow exactly eight.
    static const QRegularExpression leftOver(QStringLiteral("^\\.(.+)\\.part-[A-Za-z0-9]{6,8}$"));
    return draftsOfKind(folder, leftOver);
}

std::vector<LeftDraft> leftGrowingDrafts(const QString &folder)
{
    static const QRegularExpression growing(QStringLiteral("^\\.(.+)\\.rec-[A-Za-z0-9]{8}$"));
    return draftsOfKind(folder, growing);
}

std::vector<LeftDraft> leftStoppedDrafts(const QString &folder)
{
    static const QRegularExpression stopped(QStringLiteral("^\\.(.+)\\.stop-[A-Za-z0-9]{8}$"));
    return draftsOfKind(folder, stopped);
}

std::vector<LeftDraft> leftRefusedDrafts(const QString &folder)
{
    static const QRegularExpression refused(QStringLiteral("^\\.(.+)\\.refused-[A-Za-z0-9]{8}$"));
    return draftsOfKind(folder, refused);
}

Result<QString> linkAsDraft(const QString &file, const QString &target)
{
    const QByteArray from = QFile::encodeName(file);
    // EEXIST only means the random name is taken, so another tag is tried, up to 100 times; any
    // other error stops at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = draftName(target);
        if (::link(from.constData(), QFile::encodeName(path).constData()) == 0)
            return path;
        if (errno != EEXIST)
            return fail(systemFailure("Linking", file, errno));
    }
    return fail(systemFailure("Linking", file, EEXIST));
}

Result<DraftFile> DraftFile::beside(const QString &target)
{
    return create(target, kComplete);
}

Result<DraftFile> DraftFile::growingBeside(const QString &target)
{
    return create(target, kGrowing);
}

Result<DraftFile> DraftFile::create(const QString &target, const QString &kind)
{
    if (target.isEmpty())
        return fail("No file name was given for the file to be written.");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = draftName(target, kind);
        // 0666 lets the umask (and any default ACL of the folder) decide the mode, as for any new file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(systemFailure("Writing", target, errno));
        if (fd < 0)
            continue;
        auto held = FileLock::take(fd, path);
        // An Ok result with no lock means another opening holds it. A name that no longer leads to
        // this file means it was renamed away. Either way the file is left alone.
        if (held && (!*held || !namesFile(path, fd))) {
            // Another program's recovery took the empty file for a left draft in the
            // instant before the lock: it is that recovery's now, and a new name is ours.
            ::close(fd);
            continue;
        }
        // The duplicate shares the opening, so the flock outlives closing m_fd in complete() or
        // place().
        const int lock = held ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        if (lock >= 0)
            return DraftFile(fd, lock, path, std::move(**held));
        // The lock refused, or no descriptor left to hold it: the file made here goes.
        const Error error = held ? fail(systemFailure("Writing", target, errno)) : held.error();
        ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
        return error;
    }
    return fail(systemFailure("Writing", target, EEXIST));
}

DraftFile::DraftFile(DraftFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_lock(std::exchange(other.m_lock, -1)),
      m_path(std::exchange(other.m_path, QString())),
      m_held(std::move(other.m_held))
{
}

DraftFile::~DraftFile()
{
    // The draft is removed before its lock descriptor closes, so no other process can lock it
    // while it still exists.
    discard();
    if (m_lock >= 0)
        ::close(std::exchange(m_lock, -1));
}

void DraftFile::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    // Removed while still locked: no recovery finds it half gone.
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(m_path, QString())).constData());
}

int DraftFile::flushAndClose()
{
    if (m_fd < 0)
        return m_path.isEmpty() ? ENOENT : 0;
    int error = ::fsync(m_fd) == 0 ? 0 : errno;
    if (::close(std::exchange(m_fd, -1)) != 0 && error == 0)
        error = errno;
    if (error != 0)
        discard();
    return error;
}

Status DraftFile::complete()
{
    // Copied first, because a failed flush discards the draft and clears m_path.
    const QString path = m_path;
    if (const int error = flushAndClose(); error != 0)
        return fail(systemFailure("Writing", path, error));
    return {};
}

QString DraftFile::nameOfKind(const QString &kind) const
{
    // The same tag under another kind's name: ".<name>.rec-<tag>" -> ".<name>.part-<tag>".
    // Only a recording's draft (growing, stopped or refused) changes its kind.
    const qsizetype dash = m_path.lastIndexOf(QLatin1Char('-'));
    // Searched backward from the dash, so dots inside the target's own name are skipped.
    const qsizetype dot = m_path.lastIndexOf(QLatin1Char('.'), dash);
    const QString current = dash < 0 || dot < 0 ? QString() : m_path.mid(dot + 1, dash - dot - 1);
    if (current != kGrowing && current != kStopped && current != kRefused)
        return m_path;
    return m_path.left(dot + 1) + kind + m_path.mid(dash);
}

QString DraftFile::completeName() const { return nameOfKind(kComplete); }
QString DraftFile::stoppedName() const { return nameOfKind(kStopped); }
QString DraftFile::refusedName() const { return nameOfKind(kRefused); }

Status DraftFile::renameToKind(const QString &kind)
{
    const QString to = nameOfKind(kind);
    // A draft of another kind keeps its own name, so nothing is renamed.
    if (to == m_path)
        return {};
    // No-replace, so an existing file under the new name is never overwritten; m_path changes only
    // after the rename succeeded.
    if (const int error = renameNoReplace(m_path, to); error != 0)
        return fail(systemFailure("Renaming", m_path, error));
    m_path = to;
    return {};
}

Status DraftFile::markStopped() { return renameToKind(kStopped); }
Status DraftFile::markRefused() { return renameToKind(kRefused); }

Status DraftFile::finishGrowing()
{
    // A recording's draft may be the only copy of it: a failed flush keeps it, under
    // the name it had, for the next try or the next start.
    const QString written = m_path;
    if (m_fd >= 0) {
        int error = ::fsync(m_fd) == 0 ? 0 : errno;
        if (::close(std::exchange(m_fd, -1)) != 0 && error == 0)
            error = errno;
        if (error != 0)
            return fail(systemFailure("Writing", written, error));
    }
    if (const Status renamed = renameToKind(kComplete); !renamed)
        return renamed;
    // An unchanged name means the draft was already complete, and no folder entry changed.
    if (m_path == written)
        return {};
    // Flushing the folder makes the rename outlast a power cut.
    return syncFolder(QFileInfo(m_path).absolutePath());
}

Status DraftFile::place(const QString &target, bool replace)
{
    if (const int error = flushAndClose(); error != 0)
        return fail(systemFailure("Writing", target, error));
    if (replace) {
        Status replaced = replaceAtomically(m_path, target);
        if (replaced)
            release();
        else
            discard();
        return replaced;
    }
    const int error = renameNoReplace(m_path, target);
    if (error == 0) {
        release();
        return {};
    }
    discard();
    if (error == EEXIST)
        return fail(QStringLiteral("Cannot write %1: a file of that name already exists.").arg(target));
    return fail(systemFailure(QStringLiteral("Writing"), target, error));
}

} // namespace orv::files
