#pragma once
// Renaming files inside one folder by a list of old and new names: all or nothing,
// and never over an existing file.

#include "base/Result.h"

#include <QString>

#include <vector>

namespace orv::rename {

struct NamePair {
    QString oldName;
    QString newName;
};

// Checks every entry before anything is renamed: each old name still names a file,
// each new name is a bare name, and, renaming in list order, no new name is taken at
// its turn (by a file of the folder or by an earlier entry). Entries whose names are
// equal are left alone.
Status checkRenames(const QString &folder, const std::vector<NamePair> &pairs);

// Checks, then renames in list order. When a rename fails after all, the ones done
// are undone, so the folder is as before.
Status renameAll(const QString &folder, const std::vector<NamePair> &pairs);

} // namespace orv::rename
