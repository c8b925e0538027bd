#include "AtomicReplace.h"

#include "base/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace orv::office {

Result<QString> temporarySibling(const QString &target)
{
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        return fail(QStringLiteral("The folder of \"%1\" does not exist.").arg(info.fileName()).toStdString());
    QTemporaryFile reserve(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(info.fileName())));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return fail(QStringLiteral("\"%1\" cannot be written: %2").arg(info.fileName(), reserve.errorString()).toStdString());
    // A temporary file starts owner-only; the document it becomes follows the umask.
    ::fchmod(reserve.handle(), mode_t(files::newFileMode()));
    return reserve.fileName();
}

Status replaceWith(const QString &temporary, const QString &target)
{
    // rename(2) replaces the target in one step; QFile::rename would refuse an existing one.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return fail(QStringLiteral("\"%1\" cannot be written: %2.").arg(QFileInfo(target).fileName(), reason).toStdString());
    }
    return {};
}

} // namespace orv::office
