#pragma once
// A line's files in the project folder: <FileName>.wav, or TAG_<FileName>.wav when
// it is tagged by renaming, and its back-ups in BU_Takes. Made only from a
// FileName the name rule accepts.

#include "base/Result.h"
#include "base/SafeFiles.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orv::take {

struct TakePaths {
    QString folder;   // the project folder
    QString fileName; // the line's FileName
    QString wav;      // <folder>/<FileName>.wav
    QString tag;      // <folder>/TAG_<FileName>.wav
    QString backUps;  // <folder>/BU_Takes

    // Where a take is saved: the tagged name only when the line is tagged by renaming.
    const QString &target(bool taggedByRenaming) const { return taggedByRenaming ? tag : wav; }
};

// <projectFolder>/BU_Takes, where a project's replaced takes are kept.
QString backUpFolderOf(const QString &projectFolder);

Result<TakePaths> takePaths(const QString &projectFolder, const QString &fileName);

// The take file of the line that exists (the plain name first), or nothing.
std::optional<QString> existingTake(const TakePaths &paths);

using files::entryExists;

// "<FileName>_BU_<time>.wav": the time of day of the replaced take's last change in
// the regional time format, with every ":" made "_".
QString backupName(const QString &fileName, const QDateTime &lastModified);

// "<FileName>_Recovered_<yyyyMMdd-HHmmss>.wav": a recording cut off before its Stop,
// named for the time its last frames were written.
QString recoveredName(const QString &fileName, const QDateTime &written);

} // namespace orv::take
