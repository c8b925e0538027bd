#pragma once
// Tagging a line by renaming its take: <FileName>.wav becomes TAG_<FileName>.wav and
// back. A rename never replaces a file: when both names exist it is refused.

#include "shell/core/SettingsDb.h"

#include <QString>
#include <QStringList>

namespace orv::studio {

// Renames `from` to `to` when `from` exists; nothing to do when it does not. Refused,
// with the reason, when `to` already exists or the rename fails.
Status renameTake(const QString &from, const QString &to);

// The current line's take to and from its tagged name. A name that could leave the
// project folder is refused.
Status tagTake(const QString &projectFolder, const QString &fileName);
Status untagTake(const QString &projectFolder, const QString &fileName);

struct UntagAllResult {
    int renamed = 0;
    QStringList refused;   // one reason per take left under its tagged name
};

// Every line's TAG_ take back to its plain name (`fileNames`), then every TagFile
// emptied (`script`). Renames already made stay made when a later one is refused.
Result<UntagAllResult> untagAll(const shell::SettingsDb &db, const QString &projectFolder, bool fileNames,
                                bool script);

} // namespace orv::studio
