#pragma once
// A line's back-ups in <project folder>/BU_Takes: a replaced take moved there, or
// the copy kept before an outside editor changes the take. Nothing is replaced:
// a name already there gets "_2", "_3", ... BU_Takes must be a real folder of the
// project folder (a link could lead the back-up anywhere).

#include "base/Result.h"
#include "take/files/TakePaths.h"

namespace orv::take {

// Makes BU_Takes when missing; refuses an entry of that name that is no folder.
Status ensureBackUpFolder(const TakePaths &paths);

// Moves `take` (one of the line's take files, or a link where one should be) to
// BU_Takes under the back-up name of its last change. Returns the back-up's path.
Result<QString> moveToBackUps(const TakePaths &paths, const QString &take);

// A second name in BU_Takes for one of the line's take files, which stays where it is.
struct BackUpLink {
    QString path;
    bool made = false; // false: BU_Takes already held this very take under that name
};

// What counts as a back-up that already holds the take: the same file under a second
// name, or also its faithful copy (same size, last-write time and bytes), which is what
// a save cut off after its back-up leaves where links are refused. Only the recovery
// of that save's draft takes copies as kept: a save keeps each take it replaces.
enum class KeptAs { SameFile, SameFileOrCopy };

// Keeps `take` in BU_Takes under the back-up name of its last change without removing
// it from its place (a hard link, or a copy where links are refused). A back-up name
// that already holds this very take (a save cut off after its back-up) is used again.
Result<BackUpLink> linkToBackUps(const TakePaths &paths, const QString &take, KeptAs kept = KeptAs::SameFile);

// Moves `take` to BU_Takes under the line's plain take name (<FileName>.wav), numbered
// when that name is taken: the takes of a line that is deleted.
Result<QString> moveToBackUpsUnderLineName(const TakePaths &paths, const QString &take);

// Copies `take` to BU_Takes under the back-up name of this moment.
Result<QString> copyToBackUps(const TakePaths &paths, const QString &take);

} // namespace orv::take
