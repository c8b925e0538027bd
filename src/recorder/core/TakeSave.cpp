#include "recorder/core/TakeSave.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SndFileWriter.h"
#include "audio/codec/WavLimit.h"
#include "audio/codec/WavStream.h"
#include "base/DraftFile.h"
#include "base/SystemFailure.h"
#include "recorder/core/TakeDrafts.h"
#include "take/files/TakePaths.h"
#include "recorder/core/TakeSaveSteps.h"
#include "recorder/core/TakeStream.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace orv::take {

namespace {

// A refused save, said as it happened: the recording stays, and what to do before
// saving it again.
Error lineFailure(const TakePaths &paths, const QString &step, const QString &reason, const QString &todo)
{
    return fail(QStringLiteral("The take of line \"%1\" was not saved (%2): %3\nThe recording is kept: %4, then save again.")
                    .arg(paths.fileName, step, reason, todo));
}

Error lineFailure(const TakePaths &paths, const QString &step, const QString &reason, int64_t room)
{
    return lineFailure(paths, step, reason, remedyForRefusal(reason, room));
}

// The most room the save of `request` takes on its disk: the take written whole (the
// recording's own draft, where the disk refused part of it, stays until the take is in
// place) and a few small files beside it.
int64_t roomForSave(const SaveRequest &request)
{
    const audio::PendingSound &sound = request.sound;
    const int rate = request.spec.sampleRate > 0 ? request.spec.sampleRate : sound.sampleRate();
    const int channels = request.spec.channels > 0 ? request.spec.channels : sound.channels();
    const int64_t frames = sound.sampleRate() > 0 ? sound.frames() * rate / sound.sampleRate() : sound.frames();
    constexpr int64_t kBeside = 64 * 1024; // the header, a length mark, the folder's new entries
    return frames * audio::wavFrameBytes(audio::wavSubtypeOf(request.spec.format), channels) + kBeside;
}

// Writes the sound to a draft beside `target`, to be placed once the back-ups are made.
Result<files::DraftFile> writeDraft(const QString &target, const SaveRequest &request)
{
    auto draft = files::DraftFile::beside(target);
    if (!draft)
        return draft.error();
    const audio::SoundPtr sound = request.sound.get();
    if (!sound)
        return fail(QStringLiteral("the take's samples could not be held in memory in one piece"));
    if (Status written = audio::writeWavDescriptor(draft->fd(), target.toStdString(), *sound, request.spec); !written)
        return written.error();
    return draft;
}

// The draft a save places: the recording's own, or one written from the sound now.
struct PlacedDraft {
    std::optional<files::DraftFile> written;
    std::shared_ptr<TakeStream> streamed;

    const QString &path() const { return written ? written->path() : streamedPath; }
    void placed()
    {
        if (written)
            written->release();
        else if (streamed)
            streamed->placed();
    }
    QString streamedPath;
};

bool sameFormat(const audio::WavSpec &asked, const audio::PendingSound &sound, const audio::WavSpec &streamed)
{
    return (asked.sampleRate == 0 ? sound.sampleRate() : asked.sampleRate) == streamed.sampleRate
           && (asked.channels == 0 ? sound.channels() : asked.channels) == streamed.channels
           && asked.format == streamed.format;
}

// The streamed draft when it holds the whole sound in the asked format. It waits for
// the stream's last frames, a fraction of a second after the Stop.
std::optional<PlacedDraft> streamedDraft(const SaveRequest &request)
{
    const std::shared_ptr<TakeStream> &stream = request.streamed;
    if (!stream || !sameFormat(request.spec, request.sound, stream->spec()))
        return std::nullopt;
    // A draft the disk refused stays, with what it holds, until a take is in place.
    auto written = stream->finished();
    if (!written || written->frames != request.sound.frames())
        return std::nullopt;
    return PlacedDraft{std::nullopt, stream, written->draft};
}

Result<PlacedDraft> draftOf(const QString &target, const SaveRequest &request)
{
    if (auto streamed = streamedDraft(request))
        return std::move(*streamed);
    auto draft = writeDraft(target, request);
    const Status written = draft ? draft->complete() : Status(draft.error());
    if (!written)
        return written.error();
    return PlacedDraft{std::move(*draft), nullptr, QString()};
}

bool isDirectory(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

QString remedyForRefusal(const QString &reason, int64_t room)
{
    if (audio::WavStream::reachedLimit(reason)) // the recording's draft is full, the disk need not be
        return QStringLiteral("nothing needs doing");
    // Our own words for a full disk, or the system's where a library passed them on.
    if (reason.contains(QStringLiteral("the disk is full")) || reason.contains(files::systemReason(ENOSPC))
        || reason.contains(files::systemReason(EDQUOT)))
        return room > 0 ? QStringLiteral("free at least %1 MB on its disk").arg(std::ceil(double(room) / 1e4) / 100, 0, 'f', 2)
                        : QStringLiteral("free some space on its disk");
    for (int refused : {EACCES, EPERM, EROFS})
        if (reason.contains(files::systemReason(refused)))
            return QStringLiteral("give the project folder write permission");
    return QStringLiteral("fix what the reason names");
}

QString durationWaitingText(const SavedTake &saved, const QString &fileName)
{
    return QStringLiteral("The take of line \"%1\" is saved as %2, but its Duration %3 could not be stored:\n%4\n"
                          "The Duration waits: it is stored at the next start, or at the next move or save once the "
                          "database takes it.")
        .arg(fileName, saved.path, saved.duration, saved.durationWaits);
}

Result<SavedTake> saveTake(const SaveRequest &request, DurationStore &durations, DraftRecovery *draftsFound)
{
    auto made = takePaths(request.projectFolder, request.fileName);
    if (!made)
        return made.error();
    const TakePaths &paths = *made;
    if (!request.sound || request.sound.empty())
        return fail(QStringLiteral("The take of line \"%1\" was not saved: nothing was recorded.").arg(paths.fileName));
    if (!isDirectory(paths.folder))
        return lineFailure(paths, QStringLiteral("no project folder"), paths.folder + QStringLiteral(" cannot be found."),
                           QStringLiteral("bring the project folder back"));
    // The recording's own draft is complete before anything looks at the folder's drafts.
    if (request.streamed)
        (void)request.streamed->finished();
    // A draft left by a save that was cut off may be the only copy of a take.
    DraftRecovery found = recoverDraftsOnce(paths.folder, &durations);
    (void)storeWaitingDurations(paths.folder, durations); // a refused one waits on
    if (draftsFound)
        *draftsFound = std::move(found);
    const auto step = [&](SaveStep done) {
        if (request.onStep)
            request.onStep(done);
    };

    TakeSaveSteps steps(paths, request.taggedByRenaming);
    const QString &target = steps.target();
    const int64_t room = roomForSave(request);
    auto draft = draftOf(target, request);
    if (!draft)
        return lineFailure(paths, QStringLiteral("writing"),
                           QStringLiteral("cannot write in %1: %2").arg(paths.folder, draft.reason()), room);
    step(SaveStep::DraftWritten);

    const auto undo = [&](const QString &stepName, const QString &reason) {
        steps.undo();
        return lineFailure(paths, stepName, reason, room);
    };
    if (Status kept = steps.backUpEarlier(); !kept)
        return undo(QStringLiteral("back-up"), kept.reason());
    step(SaveStep::BackedUp);

    Status placed = steps.place(draft->path());
    if (steps.placed())
        draft->placed(); // its content holds the take's name now
    if (!placed)
        return undo(QStringLiteral("renaming"), placed.reason());
    step(SaveStep::Placed);

    SavedTake saved{target, steps.backUps(), QString::fromStdString(audio::formatTime(request.sound.durationMs()))};
    if (Status stored = durations.storeDuration(paths.fileName, saved.duration); !stored) {
        // The take is whole on disk: holding it in memory until the database takes the
        // Duration would lose it to a crash, and keep the user from leaving meanwhile.
        steps.leaveDurationWaiting();
        noteDurationWaiting(paths.folder);
        saved.durationWaits = stored.reason();
        return saved;
    }
    step(SaveStep::DurationStored);
    steps.finish();
    return saved;
}

} // namespace orv::take
