#pragma once
// Renaming and moving that never replaces a file, and the test that keeps a name
// from a list or a rule from becoming a path.

#include "base/Result.h"

#include <QString>

namespace orv::rename {

// A name that stays inside its folder: not empty, no "/", "\" or NUL, not "." or "..".
bool isBareName(const QString &name);
// A name a rename may give: a bare name without control characters (below U+0020, and
// U+007F), which would make files that break every line-by-line listing. Old names are
// only bare names, so a file that already has such a name can be renamed to a clean one.
bool isNewName(const QString &name);

// Renames `from` to `to` (full paths); refuses when `to` exists, even if it appeared
// after any earlier check.
Status renameNoReplace(const QString &from, const QString &to);

} // namespace orv::rename
