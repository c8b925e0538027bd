#pragma once
// A line's take in the project folder: <FileName>.wav, or TAG_<FileName>.wav when it
// is tagged by renaming. A replaced take goes to BU_Takes, never overwriting anything.

#include "base/Result.h"

#include <QDateTime>
#include <QString>

namespace orv::audio {

struct TakePaths {
    QString wav; // <project folder>/<FileName>.wav
    QString tag; // <project folder>/TAG_<FileName>.wav
};

TakePaths takePaths(const QString &projectFolder, const QString &fileName);

// True when either take file of the line exists.
bool takeExists(const TakePaths &paths);

// "<FileName>_BU_<time>.wav": the time of day of the replaced take's last change in
// the regional time format, with every ":" made "_".
QString backupName(const QString &fileName, const QDateTime &lastModified);

// Moves an existing take into <project folder>/BU_Takes under its back-up name.
// The folder is created when missing; a name already there gets "_2", "_3", ...
// Returns the back-up's path, or the reason the take could not be moved (it then
// stays where it was).
Result<QString> backUpTake(const QString &takePath, const QString &projectFolder, const QString &fileName);

// Where a new take is saved: the tagged name only when the line is tagged and
// tags are kept by renaming.
QString exportTarget(const TakePaths &paths, bool lineTagged, bool tagByRenaming);

} // namespace orv::audio
