#include "recorder/core/TakeSave.h"

#include "audio/base/TimeText.h"
#include "base/DraftFile.h"
#include "base/SafeFiles.h"
#include "recorder/core/TakeBackUps.h"
#include "recorder/core/TakePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <set>
#include <vector>

namespace orv::take {

namespace {

struct BackedUp {
    QString from;
    QString to;
};

Error lineFailure(const TakePaths &paths, const QString &step, const QString &reason)
{
    return fail(QStringLiteral("The take of line \"%1\" was not saved (%2): ").arg(paths.fileName, step)
                + reason + " The recording is kept: free the space or fix the folder, then save again.");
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

// Puts every back-up made so far back where it was, newest first.
void restore(const std::vector<BackedUp> &backUps)
{
    for (auto it = backUps.rbegin(); it != backUps.rend(); ++it)
        files::renameNoReplace(it->to, it->from);
}

bool isDirectory(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Left-overs come only from a save that was cut off (a failed save removes its own
// file), so a folder is cleaned at its first save in a run of the program.
void cleanOnce(const QString &folder)
{
    static std::mutex guard;
    static std::set<QString> cleaned;
    std::lock_guard lock(guard);
    if (cleaned.insert(folder).second)
        files::removeLeftDrafts(folder);
}

} // namespace

Result<SavedTake> saveTake(const SaveRequest &request, DurationStore &durations)
{
    auto made = takePaths(request.projectFolder, request.fileName);
    if (!made)
        return made.error();
    const TakePaths &paths = *made;
    if (!request.sound || request.sound->empty())
        return lineFailure(paths, QStringLiteral("nothing was recorded"), "there is no sound to save.");
    if (!isDirectory(paths.folder))
        return lineFailure(paths, QStringLiteral("no project folder"), paths.folder + QStringLiteral(" cannot be found."));
    cleanOnce(paths.folder);

    const QString &target = paths.target(request.taggedByRenaming);
    auto draft = writeDraft(target, request);
    if (!draft)
        return lineFailure(paths, QStringLiteral("writing"),
                           QStringLiteral("cannot write in %1: %2").arg(paths.folder, draft.reason()));

    SavedTake saved;
    std::vector<BackedUp> backUps;
    const auto undo = [&](const QString &step, const QString &reason) {
        restore(backUps);
        return lineFailure(paths, step, reason);
    };
    for (const QString *earlier : {&paths.wav, &paths.tag}) {
        if (!entryExists(*earlier))
            continue;
        auto moved = moveToBackUps(paths, *earlier);
        if (!moved)
            return undo(QStringLiteral("back-up"), moved.reason());
        backUps.push_back({*earlier, *moved});
        saved.backUps << *moved;
    }
    if (Status placed = draft->place(target, false); !placed)
        return undo(QStringLiteral("renaming"), placed.reason());

    saved.path = target;
    saved.duration = QString::fromStdString(audio::formatTime(request.sound->durationMs()));
    if (Status stored = durations.storeDuration(paths.fileName, saved.duration); !stored) {
        // The new take was placed under a free name just now: removing it harms nothing.
        ::unlink(QFile::encodeName(target).constData());
        return undo(QStringLiteral("Duration"), stored.reason());
    }
    return saved;
}

} // namespace orv::take
