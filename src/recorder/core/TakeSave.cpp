#include "recorder/core/TakeSave.h"

#include "audio/base/TimeText.h"
#include "base/DraftFile.h"
#include "recorder/core/TakeDrafts.h"
#include "take/files/TakePaths.h"
#include "recorder/core/TakeSaveSteps.h"

#include <QFile>

#include <sys/stat.h>

namespace orv::take {

namespace {

Error lineFailure(const TakePaths &paths, const QString &step, const QString &reason)
{
    // A refused Duration was the settings database's doing, whose reason says what frees it.
    const QString whatNow = step == QLatin1String("Duration")
                                ? QStringLiteral("The recording is kept: save again once the database takes it.")
                                : QStringLiteral("The recording is kept: free the space or fix the folder, then save again.");
    return fail(QStringLiteral("The take of line \"%1\" was not saved (%2): ").arg(paths.fileName, step) + reason
                + QLatin1Char(' ') + whatNow);
}

// Writes the sound to a draft beside `target`, to be placed once the back-ups are made.
Result<files::DraftFile> writeDraft(const QString &target, const SaveRequest &request)
{
    auto draft = files::DraftFile::beside(target);
    if (!draft)
        return draft.error();
    if (Status written = audio::writeWavDescriptor(draft->fd(), target.toStdString(), *request.sound, request.spec);
        !written)
        return written.error();
    return draft;
}

bool isDirectory(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

Result<SavedTake> saveTake(const SaveRequest &request, DurationStore &durations, DraftRecovery *draftsFound)
{
    auto made = takePaths(request.projectFolder, request.fileName);
    if (!made)
        return made.error();
    const TakePaths &paths = *made;
    if (!request.sound || request.sound->empty())
        return lineFailure(paths, QStringLiteral("nothing was recorded"), "there is no sound to save.");
    if (!isDirectory(paths.folder))
        return lineFailure(paths, QStringLiteral("no project folder"), paths.folder + QStringLiteral(" cannot be found."));
    // A draft left by a save that was cut off may be the only copy of a take.
    DraftRecovery found = recoverDraftsOnce(paths.folder, &durations);
    if (draftsFound)
        *draftsFound = std::move(found);
    const auto step = [&](SaveStep done) {
        if (request.onStep)
            request.onStep(done);
    };

    TakeSaveSteps steps(paths, request.taggedByRenaming);
    const QString &target = steps.target();
    auto draft = writeDraft(target, request);
    const Status written = draft ? draft->complete() : Status(draft.error());
    if (!written)
        return lineFailure(paths, QStringLiteral("writing"),
                           QStringLiteral("cannot write in %1: %2").arg(paths.folder, written.reason()));
    step(SaveStep::DraftWritten);

    const auto undo = [&](const QString &stepName, const QString &reason) {
        steps.undo();
        return lineFailure(paths, stepName, reason);
    };
    if (Status kept = steps.backUpEarlier(); !kept)
        return undo(QStringLiteral("back-up"), kept.reason());
    step(SaveStep::BackedUp);

    Status placed = steps.place(draft->path());
    if (steps.placed())
        draft->release(); // its content holds the take's name now
    if (!placed)
        return undo(QStringLiteral("renaming"), placed.reason());
    step(SaveStep::Placed);

    SavedTake saved{target, steps.backUps(), QString::fromStdString(audio::formatTime(request.sound->durationMs()))};
    if (Status stored = durations.storeDuration(paths.fileName, saved.duration); !stored)
        return undo(QStringLiteral("Duration"), stored.reason());
    step(SaveStep::DurationStored);
    steps.finish();
    return saved;
}

} // namespace orv::take
