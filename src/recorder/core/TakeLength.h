#pragma once
// A take written anew by something other than the recorder (a batch run): its length
// is read again from the file and stored as its line's Duration, the way a saved take
// stores it.

#include "base/Result.h"
#include "recorder/core/TakeSave.h"

#include <QString>

namespace orv::take {

// Reads the length of line `fileName`'s take in `projectFolder` (its plain name first,
// else its TAG_ name) and stores it through `durations`. The stored "MM:SS.mmm", or the
// reason when the line has no take that can be read or the store fails.
Result<QString> storeTakeLength(const QString &projectFolder, const QString &fileName, DurationStore &durations);

// Reads the length of the sound at `soundPath` (WAV, AIFF, MP3: whatever a take is read
// from) and stores it as line `fileName`'s Duration. The stored "MM:SS.mmm", or the reason.
Result<QString> storeSoundLength(const QString &soundPath, const QString &fileName, DurationStore &durations);

} // namespace orv::take
