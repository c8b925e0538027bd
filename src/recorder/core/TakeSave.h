#pragma once
// Saving a line's take so that no step loses anything: the new take is written to
// a temporary file in the project folder; only when it is complete do the earlier
// take files move to BU_Takes; then the new file is renamed into place; then the
// Duration is stored. A failure at any step undoes the steps before it: the earlier
// take is back where it was, no Duration is stored, and the caller still holds the
// sound to try again.

#include "audio/base/Sound.h"
#include "audio/codec/SoundFile.h"
#include "base/Result.h"

#include <QString>
#include <QStringList>

namespace orv::take {

// Where the Duration of a saved take goes (the Script table).
class DurationStore {
public:
    virtual ~DurationStore() = default;
    virtual Status storeDuration(const QString &fileName, const QString &duration) = 0;
};

struct SaveRequest {
    QString projectFolder;
    QString fileName;
    bool taggedByRenaming = false; // saved as TAG_<FileName>.wav
    audio::SoundPtr sound;
    audio::WavSpec spec;
};

struct SavedTake {
    QString path;
    QStringList backUps;  // where the earlier take files went
    QString duration;     // "MM:SS.mmm", as stored
};

Result<SavedTake> saveTake(const SaveRequest &request, DurationStore &durations);

} // namespace orv::take
