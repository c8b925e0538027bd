/*
 * Tests that a name stays inside its folder and contains no control characters, and wraps
 * files::renameNoReplace so that its errno-style result becomes a Status with a readable message.
 */
#include "rename/core/SafeRename.h"

#include "base/SafeFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orv::rename {

bool isBareName(const QString &name)
{
    // Both separators are refused whatever the platform, so a name from a list cannot become a
    // path.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0));
}

bool isNewName(const QString &name)
{
    return isBareName(name) && std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F;
    });
}

Status renameNoReplace(const QString &from, const QString &to)
{
    const int error = files::renameNoReplace(from, to);
    if (error == 0)
        return {};
    // EEXIST gets a message of its own, since it means the target appeared after the checks were
    // made.
    if (error == EEXIST)
        return fail(QStringLiteral("\"%1\" already exists.").arg(to));
    return fail(QStringLiteral("\"%1\" could not be renamed to \"%2\": %3.")
                    .arg(from, to, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace orv::rename
