#pragma once
// A line's back-ups in <project folder>/BU_Takes: a replaced take moved there, or
// the copy kept before an outside editor changes the take. Nothing is replaced:
// a name already there gets "_2", "_3", ... BU_Takes must be a real folder of the
// project folder (a link could lead the back-up anywhere).

#include "base/Result.h"
#include "recorder/core/TakePaths.h"

namespace orv::take {

// Makes BU_Takes when missing; refuses an entry of that name that is no folder.
Status ensureBackUpFolder(const TakePaths &paths);

// Moves `take` (one of the line's take files, or a link where one should be) to
// BU_Takes under the back-up name of its last change. Returns the back-up's path.
Result<QString> moveToBackUps(const TakePaths &paths, const QString &take);

// A second name in BU_Takes for one of the line's take files, which stays where it is.
struct BackUpLink {
    QString path;
    bool made = false; // false: BU_Takes already held this very file under that name
};

// Keeps `take` in BU_Takes under the back-up name of its last change without removing
// it from its place (a hard link, or a copy where links are refused). A back-up name
// that already holds this very file (a save cut off after its back-up) is used again.
Result<BackUpLink> linkToBackUps(const TakePaths &paths, const QString &take);

// Copies `take` to BU_Takes under the back-up name of this moment.
Result<QString> copyToBackUps(const TakePaths &paths, const QString &take);

} // namespace orv::take
