#include "SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv::files {

namespace {

bool entryExists(const QString &path)
{
    // A dangling link still holds its name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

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
