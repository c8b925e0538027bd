#pragma once
// The outside editor's back-up: a copy of a take in BU_Takes, under the back-up name
// of this moment, never replacing an earlier back-up.

#include "base/Result.h"

#include <QString>

namespace orv::audio {

// Copies the take to <project folder>/BU_Takes/<FileName>_BU_<time now>.wav; the
// folder is made when missing and a name already there gets "_2", "_3", ... Returns
// the copy's path, or why no copy was made.
Result<QString> copyTakeToBackUps(const QString &takePath, const QString &projectFolder, const QString &fileName);

} // namespace orv::audio
