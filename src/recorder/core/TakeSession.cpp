/*
 * Tracks the current line's take state (NoTake, Recorded, Edited) as pages open and close, streams
 * a recording to a draft beside its take while it runs, and saves a waiting recording or edit
 * through saveTake, inline or on a worker thread. A recording keeps the folder and line it was
 * recorded for, so a save after the window moved on still writes to that line. A worker's result
 * is applied only through finishBackgroundSave, which every other save, new recording and discard
 * calls first. Draft findings from each save accumulate until takeDraftsFound takes them.
 */
#include "recorder/core/TakeSession.h"

#include "base/SafeFiles.h"
#include "recorder/core/TakeLength.h"
#include "recorder/core/TakeStream.h"

namespace orv::take {

TakeSession::TakeSession(session::LineSession &line, AudioPort &audio, DurationStore &durations, QObject *parent)
    : QObject(parent), m_line(line), m_audio(audio), m_durations(durations)
{
    // Every line change is a chance to store Durations the database refused earlier.
    connect(&m_line, &session::LineSession::lineChanged, this, &TakeSession::retryWaitingDurations);
}

void TakeSession::retryWaitingDurations()
{
    // A move is the next write: a Duration the database refused before is tried again,
    // where no save into the folder runs.
    if (!m_backgroundSave.valid() && !projectFolder().isEmpty())
        (void)storeWaitingDurations(projectFolder(), m_durations);
}

std::optional<QString> TakeSession::existingTake() const
{
    auto made = paths();
    return made ? take::existingTake(*made) : std::nullopt;
}

void TakeSession::openSetup()
{
    m_line.setPage(session::Page::Setup);
}

void TakeSession::closeSetup(session::Page returnTo)
{
    m_line.setPage(returnTo);
    // Only Edited drops back: a Recorded state survives the setup page, so the waiting recording
    // is still saved.
    if (returnTo != session::Page::Editor && m_state == TakeState::Edited)
        m_state = TakeState::NoTake;
}

void TakeSession::openEditor(audio::PendingSound take)
{
    m_line.setPage(session::Page::Editor);
    m_edit = std::move(take);
    // Recorded wins over Edited, so opening a recording in the editor does not hide that its save
    // still waits.
    if (m_state != TakeState::Recorded)
        m_state = TakeState::Edited;
}

void TakeSession::closeEditor()
{
    m_line.setPage(session::Page::Recorder);
    m_edit = {};
    if (m_state == TakeState::Edited)
        m_state = TakeState::NoTake;
}

Status TakeSession::prepareRecording(const audio::WavSpec &format, bool taggedByRenaming)
{
    // On a failed re-save this returns before the new format is stored, so nothing about the next
    // recording changes.
    if (m_recording) {
        // A recording whose save failed is saved before another can replace it.
        if (auto saved = saveRecording(format, taggedByRenaming); !saved)
            return saved.error();
    }
    // A line whose name cannot have a take is refused before anything is recorded for it.
    if (page() == session::Page::Recorder) {
        // Only the recorder page records a line's take; setup test recordings need no valid paths.
        if (auto made = paths(); !made)
            return made.error();
    }
    if (m_audio.isPlaying())
        m_audio.stopPlayback();
    // Kept for streamRecording, which runs only once recordingStarted confirms the start.
    m_nextFormat = format;
    m_nextTaggedByRenaming = taggedByRenaming;
    return {};
}

void TakeSession::recordingStarted()
{
    // A start while a recording already waits (Recorded) does not rebind it to the line now on
    // show.
    if (page() == session::Page::Recorder && m_state == TakeState::NoTake) {
        m_state = TakeState::Recorded;
        m_recordedFor = fileName();
        m_recordedIn = projectFolder();
        streamRecording();
    }
}

void TakeSession::streamRecording()
{
    const auto recording = m_audio.recordingFormat();
    auto made = paths();
    // Without a known device format or valid paths no draft is written and no tap is set.
    if (!recording || !made)
        return;
    audio::WavSpec spec = *recording;
    // Channels and rate come from the device; only the sample format is the requested save format.
    spec.format = m_nextFormat.format;
    // The draft sits beside the TAG_ name only when renaming tags is on and the line is tagged
    // now.
    m_stream = TakeStream::start(made->target(m_nextTaggedByRenaming && tagged()), spec);
    m_notWrittenTold = false;
    m_audio.tapRecording(m_stream);
}

std::optional<QString> TakeSession::recordingNotWritten()
{
    // Once told, later calls return nothing until streamRecording clears the flag for the next
    // recording.
    const auto refused = m_stream && !m_notWrittenTold ? m_stream->refusal() : std::nullopt;
    if (!refused)
        return std::nullopt;
    m_notWrittenTold = true;
    return QStringLiteral("The recording of line \"%1\" is no longer written to disk as it comes in:\n%2\n"
                          "It goes on in memory: %3, and its Stop saves it whole.")
        .arg(m_recordedFor, *refused, remedyForRefusal(*refused));
}

void TakeSession::recordingEnded()
{
    if (m_stream)
        m_stream->stopped();
}

bool TakeSession::recordingStopped(bool succeeded)
{
    // A recording whose save failed is still held in m_recording; this stop must not replace it.
    if (m_state != TakeState::Recorded || m_recording)
        return false;
    if (!succeeded) {
        // A failed sound is never kept as the line's take: the next move must not save it.
        m_state = TakeState::NoTake;
        // The session's reference goes; an unplaced draft is removed by the TakeStream destructor
        // once the stream is unreferenced.
        m_stream.reset();
        return false;
    }
    m_recording = m_audio.recordedTake();
    recordingEnded();
    return true;
}

AfterPlayback TakeSession::afterPlayback() const
{
    if (m_audio.isRecording())
        return AfterPlayback::KeepRecording;
    // ReviewNext only on the recorder page in Review mode; any other page or mode idles.
    return page() == session::Page::Recorder && mode() == session::OperatingMode::Review ? AfterPlayback::ReviewNext : AfterPlayback::Idle;
}

SaveRequest TakeSession::recordingRequest(const audio::WavSpec &format, bool taggedByRenaming)
{
    // A move or the setup page during a recording saves the whole take: the recording
    // ends first and its full length becomes the line's Duration.
    if (!m_recording) {
        // Taken once: a retried save after a failure reuses the same m_recording.
        if (m_audio.isRecording())
            m_audio.stopRecording();
        m_recording = m_audio.recordedTake();
        recordingEnded();
    }
    // The line may be left already: its tag then shows in its TAG_ file.
    bool taggedLine = tagged();
    // After a move, the tag comes from the disk: recorded for "A" while "B" shows, taggedLine is
    // true only if A's TAG_ file exists in A's folder.
    if (m_recordedFor != fileName() || m_recordedIn != projectFolder()) {
        auto made = takePaths(m_recordedIn, m_recordedFor);
        taggedLine = made && entryExists(made->tag);
    }
    // The stream goes along so the save can use the draft written while recording.
    return SaveRequest{m_recordedIn, m_recordedFor, taggedByRenaming && taggedLine, m_recording, format, {}, m_stream};
}

Result<SavedTake> TakeSession::recordingSaved(Result<SavedTake> saved, const QString &fileName)
{
    // Nothing recorded is nothing to keep: the refusal says so once, and nothing waits.
    if (saved || (m_recording && m_recording.empty())) {
        m_recording = {};
        m_stream.reset();
        m_state = TakeState::NoTake;
    }
    if (saved)
        emit this->saved(*saved, fileName);
    return saved;
}

Result<QString> TakeSession::rereadTakeLength()
{
    return storeTakeLength(projectFolder(), fileName(), m_durations);
}

Result<SavedTake> TakeSession::saveRecording(const audio::WavSpec &format, bool taggedByRenaming)
{
    // A failed worker save falls through to a fresh inline attempt, since recordingSaved left the
    // state Recorded.
    if (auto earlier = finishBackgroundSave(); earlier && earlier->ok())
        return *earlier;
    if (m_state != TakeState::Recorded)
        return fail("No recording waits to be saved.");
    const SaveRequest request = recordingRequest(format, taggedByRenaming);
    DraftRecovery found;
    auto saved = saveTake(request, m_durations, &found);
    noteDrafts(found);
    return recordingSaved(std::move(saved), request.fileName);
}

void TakeSession::saveRecordingInBackground(const audio::WavSpec &format, bool taggedByRenaming)
{
    finishBackgroundSave();
    if (m_state != TakeState::Recorded) {
        emit recordingSaveDone(false, QStringLiteral("No recording waits to be saved."));
        return;
    }
    const SaveRequest request = recordingRequest(format, taggedByRenaming);
    m_backgroundSaveFor = request.fileName;
    // The request is copied into the task; the session is reached through `this`, whose lifetime
    // the worker's join covers.
    m_backgroundSave = std::async(std::launch::async, [this, request] {
        DraftRecovery found;
        Result<SavedTake> saved = saveTake(request, m_durations, &found);
        // Dropped by Qt when the session is gone; its destructor waited for this thread.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // If another step already took the result, the future is invalid here and no
                // signal is sent.
                if (auto done = finishBackgroundSave())
                    emit recordingSaveDone(done->ok(), done->ok() ? QString() : done->reason());
            },
            Qt::QueuedConnection);
        // Drafts travel with the result and are noted on the main thread by finishBackgroundSave.
        return BackgroundSave{std::move(saved), std::move(found)};
    });
}

std::optional<Result<SavedTake>> TakeSession::finishBackgroundSave()
{
    if (!m_backgroundSave.valid())
        return std::nullopt;
    // get() waits for the worker and leaves the future invalid, so later calls return nothing.
    BackgroundSave done = m_backgroundSave.get();
    noteDrafts(done.drafts);
    return recordingSaved(std::move(done.saved), m_backgroundSaveFor);
}

void TakeSession::noteDrafts(const DraftRecovery &found)
{
    // Appended, not replaced, so findings of several saves survive until takeDraftsFound.
    m_draftsFound.recovered << found.recovered;
    m_draftsFound.kept << found.kept;
    m_draftsFound.removed << found.removed;
    m_draftsFound.cutOff << found.cutOff;
    m_draftsFound.refused << found.refused;
    m_draftsFound.cutOffEmpty << found.cutOffEmpty;
    m_draftsFound.durationsStored << found.durationsStored;
    m_draftsFound.durationsFilledIn << found.durationsFilledIn;
}

void TakeSession::discardRecording()
{
    // A running worker is waited for first, so a discard never clears state under a save still
    // writing it.
    finishBackgroundSave();
    // A recording still running is stopped: it would otherwise end as no line's take.
    if (m_state == TakeState::Recorded && !m_recording && m_audio.isRecording())
        m_audio.stopRecording();
    m_recording = {};
    m_stream.reset();
    if (m_state == TakeState::Recorded)
        m_state = TakeState::NoTake;
}

Result<SavedTake> TakeSession::saveEdit(const audio::WavSpec &format, bool taggedByRenaming)
{
    const audio::SoundPtr edit = m_edit.get();
    if (!edit)
        return fail(QStringLiteral("The editor holds no take of line \"%1\": nothing was saved.").arg(fileName()));
    // State is untouched: an edit stays Edited after its save.
    return save(projectFolder(), fileName(), edit, format, taggedByRenaming && tagged());
}

Result<SavedTake> TakeSession::save(const QString &folder, const QString &fileName, audio::SoundPtr sound,
                                    const audio::WavSpec &format, bool taggedByRenaming)
{
    // The SaveRequest fields left out stay defaulted, so no recording stream goes with an edit's
    // save.
    SaveRequest request{folder, fileName, taggedByRenaming, std::move(sound), format};
    DraftRecovery found;
    auto saved = saveTake(request, m_durations, &found);
    noteDrafts(found);
    if (saved)
        emit this->saved(*saved, fileName);
    return saved;
}

} // namespace orv::take
