#pragma once
// Saving a line's take so that no step loses anything, not even a kill: the new take
// is written to a draft in the project folder and flushed to disk; the earlier take
// files get a second name in BU_Takes and stay where they are; the draft is renamed
// over the take's name in one atomic step and the folder is flushed; then the Duration
// is stored. At every instant the take's name holds the whole earlier take or the
// whole new one. A failure at any step undoes the steps before it: the earlier take is
// under its name, no back-up or draft is left, no Duration is stored, and the caller
// still holds the sound to try again. Only a Duration the database refuses undoes
// nothing: the take stays in place and its Duration waits (TakeSaveSteps).

#include "audio/base/PendingSound.h"
#include "audio/codec/SoundFile.h"
#include "base/Result.h"
#include "recorder/core/DurationStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orv::take {

class TakeStream;

// The steps of a save, each reported once it is done.
enum class SaveStep {
    DraftWritten,   // the whole new take is in its draft, on disk
    BackedUp,       // the earlier take files are kept in BU_Takes too
    Placed,         // the draft holds the take's name; the folder is on disk
    DurationStored, // the Script row has the new Duration
};

struct SaveRequest {
    QString projectFolder;
    QString fileName;
    bool taggedByRenaming = false; // saved as TAG_<FileName>.wav
    audio::PendingSound sound;
    audio::WavSpec spec;
    // Told of each step as it is done (a crash test stops the save there).
    std::function<void(SaveStep)> onStep = {};
    // The recording as it was written while it ran: its draft becomes the take when it
    // holds this very sound in the format asked for; else the take is written from the
    // sound and the streamed draft stays until the save's caller lets it go.
    std::shared_ptr<TakeStream> streamed = {};
};

struct SavedTake {
    QString path;
    QStringList backUps;  // where the earlier take files are kept
    QString duration;     // "MM:SS.mmm", as stored
    QString durationWaits = {}; // why the database refused the Duration, which waits; empty once stored
};

// What the window tells when the take of line `fileName` was saved but its Duration waits.
QString durationWaitingText(const SavedTake &saved, const QString &fileName);

// What the user can do about a write the project folder refused, from the refusal's
// words; for a full disk, how much room to free when `room` (bytes) is known.
QString remedyForRefusal(const QString &reason, int64_t room = 0);

struct DraftRecovery;

// Before its first write into a folder in this run of the program the save deals with
// the drafts a cut-off save left there; `draftsFound` (may be null) gets what it found.
Result<SavedTake> saveTake(const SaveRequest &request, DurationStore &durations, DraftRecovery *draftsFound = nullptr);

} // namespace orv::take
