#pragma once
// Drafts that a cut-off save (a kill, a power cut) left in a project folder. A draft
// may be the only copy of the newest take, so none is removed blindly: a whole WAV
// draft newer than its line's take is put in place (the earlier take kept in
// BU_Takes) and its Duration stored; a whole draft older than the take is kept in
// BU_Takes; a whole draft that cannot be placed, and a draft of any other file, stays
// and is named. Only a draft that is not a whole WAV file (its header and data length
// disagree with its size) is removed. A length mark (LengthMark) has the length
// of the take it names stored as its line's Duration, and goes once that is stored.
// A recording cut off before its Stop left a growing draft, and one the disk refused to
// take whole a refused draft: neither replaces a take; each is kept, visible, beside it
// (CutOffRecording). A recording whose Stop came but whose draft was not finished is
// sealed to its whole frames and dealt with as a whole draft. A whole draft replaces a
// take only when the program's sound reader reads it. A draft that a program, this or another, writes or holds is locked (DraftFile)
// and left alone. Drafts are only opened as regular files (RegularFile), never through
// a link, and judged in a bounded number of reads (WavLayout). A draft with another
// name (a hard link) is never written nor placed, and a draft is placed only under a
// name the take name rule accepts.

#include "base/RegularFile.h"
#include "base/Result.h"
#include "recorder/core/DurationStore.h"

#include <QString>
#include <QStringList>

namespace orv::take {

struct DraftRecovery {
    QStringList recovered; // takes now in place, from a whole draft
    QStringList kept;      // whole drafts left for the user, each with where and why
    QStringList removed;   // incomplete drafts that were removed
    QStringList cutOff;    // recordings cut off before their Stop, kept beside the takes
    QStringList refused;   // recordings the disk refused to take whole, kept beside the takes
    QStringList cutOffEmpty; // recordings cut off before they held a whole frame, removed
    QStringList durationsWaiting; // takes whose Duration the database refused, with why
    QStringList durationsStored;  // takes whose Duration had waited for the database, stored now
    QStringList durationsFilledIn; // takes a cut-off save had put in place, their Duration stored now

    bool worthTelling() const
    {
        return !recovered.isEmpty() || !kept.isEmpty() || !cutOff.isEmpty() || !refused.isEmpty()
               || !cutOffEmpty.isEmpty() || !durationsWaiting.isEmpty() || !durationsStored.isEmpty()
               || !durationsFilledIn.isEmpty();
    }
    // The text the window shows: what was put in place, kept, stored or still waits. It
    // names at most 20 files and counts the rest.
    QString message() const;
    // Its title: takes recovered, or only Durations stored or waiting.
    QString title() const;
    void add(const DraftRecovery &other);
};

// Deals with every draft in `projectFolder`. `durations` (may be null) gets the
// Duration of each take put in place. Only call it where no save into that folder runs.
DraftRecovery recoverDrafts(const QString &projectFolder, DurationStore *durations);

// recoverDrafts for the first call with a folder in this run of the program; later
// calls with the same folder do nothing. The program calls it at its start for the
// project folder, and a save before its first write into a folder.
DraftRecovery recoverDraftsOnce(const QString &projectFolder, DurationStore *durations);

// A save into `projectFolder` left a take whose Duration the database refused.
void noteDurationWaiting(const QString &projectFolder);
// Stores the length of every take in `projectFolder` whose Duration waits (its length
// mark), when a save noted one in this run. True when none waits any more. Only call
// it where no save into that folder runs.
bool storeWaitingDurations(const QString &projectFolder, DurationStore &durations);
// The takes whose Duration waits for the database in the folders where this run left
// or found one.
QStringList takesWithDurationWaiting();

// True when `path` holds a whole WAV file: a RIFF/WAVE (or RF64) header whose size, and
// the chunks' sizes, add up to the file's size. Read as RegularFile reads.
bool isWholeWav(const QString &path);
bool isWholeWav(files::RegularFile &file);

} // namespace orv::take
