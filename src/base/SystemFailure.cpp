/*
 * Turns an errno value into the sentence each file step reports, with one disk-full wording shared
 * by ENOSPC and EDQUOT.
 */
#include "base/SystemFailure.h"

#include <cerrno>
#include <cstring>

namespace orv::files {

QString systemFailure(const QString &action, const QString &path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("%1 %2 failed: the disk is full.").arg(action, path);
    return QStringLiteral("%1 %2 failed: %3.").arg(action, path, systemReason(error));
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace orv::files
