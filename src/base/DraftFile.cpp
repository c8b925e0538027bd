#include "base/DraftFile.h"

#include "base/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace orv::files {

namespace {

QString randomTag()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < 8; ++i)
        tag += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return tag;
}

} // namespace

QString systemFailure(const QString &action, const QString &path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("%1 %2 failed: the disk is full.").arg(action, path);
    return QStringLiteral("%1 %2 failed: %3.").arg(action, path, systemReason(error));
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

int removeLeftDrafts(const QString &folder)
{
    static const QRegularExpression leftOver(QStringLiteral("^\\..+\\.part-[A-Za-z0-9]{6,8}$"));
    int removed = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat info {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (leftOver.match(name).hasMatch() && ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

Result<DraftFile> DraftFile::beside(const QString &target)
{
    if (target.isEmpty())
        return fail("No file name was given for the file to be written.");
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part-") + randomTag();
        // 0666 lets the umask (and any default ACL of the folder) decide the mode, as for any new file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return DraftFile(fd, path);
        if (errno != EEXIST)
            return fail(systemFailure("Writing", target, errno));
    }
    return fail(systemFailure("Writing", target, EEXIST));
}

DraftFile::DraftFile(DraftFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

DraftFile::~DraftFile()
{
    discard();
}

void DraftFile::discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(QFile::encodeName(m_path).constData());
    m_fd = -1;
}

Status DraftFile::place(const QString &target, bool replace)
{
    if (::fsync(m_fd) != 0) {
        const int error = errno;
        discard();
        return fail(systemFailure("Writing", target, error));
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(m_path).constData());
        return fail(systemFailure("Writing", target, error));
    }
    const QByteArray from = QFile::encodeName(m_path);
    const int error = replace ? (std::rename(from.constData(), QFile::encodeName(target).constData()) == 0 ? 0 : errno)
                              : renameNoReplace(m_path, target);
    if (error == 0)
        return {};
    ::unlink(from.constData());
    if (error == EEXIST)
        return fail(QStringLiteral("Cannot write %1: a file of that name already exists.").arg(target));
    return fail(systemFailure(replace ? QStringLiteral("Replacing") : QStringLiteral("Writing"), target, error));
}

} // namespace orv::files
