#pragma once
// The renames that happen in one step, never half, and the folder flush that keeps a
// rename after a power cut: what a draft and every safe move are built on.

#include "base/Result.h"

#include <QString>

namespace orv::files {

// Renames `from` to `to` only when `to` does not exist (an atomic no-replace rename, or a
// hard link where the file system has none). Returns 0, or the errno of the failure.
int renameNoReplace(const QString &from, const QString &to);

// The only way one file replaces another: renames `from` over `to` in one atomic step,
// so at every instant `to` holds the whole old file or the whole new one. Both names
// must be in one file system (a draft beside its target).
Status replaceAtomically(const QString &from, const QString &to);

// Flushes the entries of `folder` (names made, renamed or removed) to disk.
Status syncFolder(const QString &folder);

} // namespace orv::files
