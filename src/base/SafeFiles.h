#pragma once
// Moves that never replace a file, and the free name a file gets beside others.

#include "base/Result.h"

#include <QString>

#include <functional>

#include <sys/types.h>

class QDir;

namespace orv::files {

// Renames `from` to `to` only when `to` does not exist (an atomic no-replace rename, or a
// hard link where the file system has none). Returns 0, or the errno of the failure.
int renameNoReplace(const QString &from, const QString &to);

// The same, with the reason in words.
Status moveWithoutReplacing(const QString &from, const QString &to);

// Copies `from` to `to` only when `to` does not exist; the copy is written under a
// temporary name beside `to` and linked into place, so no half copy ever holds `to`.
Status copyWithoutReplacing(const QString &from, const QString &to);

// The permission bits a new file gets under the user's umask (0666 less the mask).
mode_t newFileMode();

// `name` when it is free in `folder`, else "<base>_2.<ext>", "<base>_3.<ext>" ...
// A name is taken when an entry of the folder holds it (a dangling link too) or when
// `alsoTaken` says so (names already promised to other files of the same run).
QString freeName(const QDir &folder, const QString &name, const std::function<bool(const QString &)> &alsoTaken = {});

} // namespace orv::files
