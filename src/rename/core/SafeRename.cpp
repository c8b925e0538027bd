#include "rename/core/SafeRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orv::rename {

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

Status renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without no-replace renames: a hard link fails on an existing name too.
        result = ::link(source.constData(), target.constData());
        if (result == 0)
            ::unlink(source.constData());
    }
    if (result == 0)
        return {};
    const int error = errno;
    if (error == EEXIST)
        return fail(QStringLiteral("\"%1\" already exists.").arg(to).toStdString());
    return fail(QStringLiteral("\"%1\" could not be renamed to \"%2\": %3.")
                    .arg(from, to, QString::fromLocal8Bit(std::strerror(error))).toStdString());
}

} // namespace orv::rename
