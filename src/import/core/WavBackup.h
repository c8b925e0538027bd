#pragma once
// Moves the WAV files of a folder into its "WAV_Previous_Batch" folder before a new
// batch is imported. Nothing is ever overwritten: a name that is taken in the back-up
// folder gets a number. Planning checks every file first, so a batch is refused
// before any file moves.

#include "base/Result.h"
#include "base/SafeFiles.h"

#include <QString>

#include <vector>

namespace orv::import {

inline const QString kPreviousBatchFolder = QStringLiteral("WAV_Previous_Batch");

struct WavMove {
    QString from;   // full paths
    QString to;
};

struct WavBackupPlan {
    QString folder;
    std::vector<WavMove> moves;
};

// The folder's WAV files (".wav" in any case; "Temp.wav" exactly stays) and where each
// goes. Refused, with the file or folder named, when the folder cannot be written or a
// file cannot be moved.
Result<WavBackupPlan> planWavBackup(const QString &folder);

// Carries out a plan. On a failure the files moved so far go back, so the folder is
// as it was, and the reason is returned.
Status carryOutWavBackup(const WavBackupPlan &plan);

// Puts the moved files back (used when a later step of the import fails).
void undoWavBackup(const WavBackupPlan &plan);

using files::moveWithoutReplacing;

} // namespace orv::import
