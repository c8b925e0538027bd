#include "SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv::files {

namespace {

bool entryExists(const QString &path)
{
    // A dangling link still holds its name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

mode_t readUmask()
{
    // The status file reads the mask without changing it; umask() itself can only
    // read by setting, which would race with other threads creating files.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

Status systemFailure(const QString &what, int error)
{
    return fail(what.toStdString() + ": " + std::strerror(error));
}

// Copies every byte of `in` to `out`; 0 or the errno of the failure.
int copyBytes(int in, int out)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

} // namespace

mode_t newFileMode()
{
    static const mode_t mode = 0666 & ~readUmask();
    return mode;
}

Status copyWithoutReplacing(const QString &from, const QString &to)
{
    const QString what = "\"" + from + "\" cannot be copied to \"" + to + "\"";
    if (entryExists(to))
        return systemFailure(what, EEXIST);
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return systemFailure(what, errno);
    const QFileInfo target(to);
    QByteArray temp = QFile::encodeName(target.path() + "/." + target.fileName() + ".part-XXXXXX");
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return systemFailure(what, error);
    }
    int error = copyBytes(in, out);
    ::close(in);
    if (error == 0 && ::fchmod(out, newFileMode()) != 0)
        error = errno;
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = renameNoReplace(QFile::decodeName(temp), to);
    if (error != 0) {
        ::unlink(temp.constData());
        return systemFailure(what, error);
    }
    return {};
}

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

Status moveWithoutReplacing(const QString &from, const QString &to)
{
    const int error = renameNoReplace(from, to);
    if (error == 0)
        return {};
    return fail("\"" + from.toStdString() + "\" cannot be moved to \"" + to.toStdString() + "\": " + std::strerror(error));
}

QString freeName(const QDir &folder, const QString &name, const std::function<bool(const QString &)> &alsoTaken)
{
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const auto taken = [&](const QString &candidate) {
        return entryExists(folder.filePath(candidate)) || (alsoTaken && alsoTaken(candidate));
    };
    QString candidate = name;
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QStringLiteral("_") + QString::number(n) + suffix;
    return candidate;
}

} // namespace orv::files
