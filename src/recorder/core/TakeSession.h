#pragma once
// The current line's take: whether a recording or an edit waits to be saved, which
// page records and in which mode, the take's files and their save. The line itself (its
// name, folder and tag) it reads from the line session, which it observes. The recorder and editor pages show what it decides; it reaches the
// audio controls and the Script table only through two narrow ports (AudioPort, DurationStore).

#include "audio/base/FrameTap.h"
#include "audio/base/Sound.h"
#include "audio/codec/SoundFile.h"
#include "base/Result.h"
#include "recorder/core/TakeDrafts.h"
#include "take/files/TakePaths.h"
#include "recorder/core/TakeSave.h"
#include "recorder/core/AudioPort.h"
#include "session/core/LineSession.h"

#include <QObject>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace orv::take {

class TakeStream;

enum class TakeState {
    NoTake,    // nothing waits to be saved
    Recorded,  // a recording for a line runs or waits to be saved
    Edited,    // the line's take is open on the editor page
};


// What the transport shows once a playback has ended.
enum class AfterPlayback { Idle, ReviewNext, KeepRecording };

class TakeSession : public QObject {
    Q_OBJECT
public:
    // The page at work and the operating mode are the line session's: the session writes
    // them as its pages open and close.
    TakeSession(session::LineSession &line, AudioPort &audio, DurationStore &durations, QObject *parent = nullptr);

    // The line on show, as the line session holds it.
    const QString &fileName() const { return m_line.fileName(); }
    const QString &projectFolder() const { return m_line.projectFolder(); }
    bool tagged() const { return m_line.tagged(); }
    // The line's files, or why its FileName cannot name a take.
    Result<TakePaths> paths() const { return takePaths(projectFolder(), fileName()); }
    std::optional<QString> existingTake() const;
    bool takeExists() const { return existingTake().has_value(); }

    TakeState state() const { return m_state; }
    session::Page page() const { return m_line.page(); }
    session::OperatingMode mode() const { return m_line.mode(); }
    void setMode(session::OperatingMode mode) { m_line.setMode(mode); }
    bool recording() const { return m_audio.isRecording(); }

    // Pages.
    void openSetup();                 // test recordings there are never a line's take
    void closeSetup(session::Page returnTo);
    void openEditor(audio::PendingSound take);
    void closeEditor();
    // Which page frames are on show: the set-up page may open over the page it returns to.
    void showPage(session::Page page, bool shown) { m_line.showPage(page, shown); }

    // Recording. Before a start any playback stops, so a running recording always
    // keeps its Stop. A recording on the recorder page becomes the line's take, and is
    // written beside it as it comes in (TakeStream), so a crash keeps it.
    // Refused for a line whose FileName cannot name a take, and while an earlier
    // recording still waits for a save that failed and fails again.
    Status prepareRecording(const audio::WavSpec &format, bool taggedByRenaming);
    void recordingStarted();
    // Returns true when the stopped recording is the line's take and should be saved.
    bool recordingStopped(bool succeeded);
    AfterPlayback afterPlayback() const;

    // The editor's sound changed (an edit handed over, a recording on the page, whose
    // samples may still be put together: only its save waits for them).
    void editChanged(audio::PendingSound sound) { m_edit = std::move(sound); }
    bool hasEdit() const { return bool(m_edit); }

    // Saves the waiting recording (stopping it first) to the line it was recorded for.
    // A save running on the worker is waited for first; when it succeeded, its result
    // is the answer.
    Result<SavedTake> saveRecording(const audio::WavSpec &format, bool taggedByRenaming);
    // The same save on a worker thread, so the window keeps turning while the take is
    // written; `recordingSaveDone` reports it on this thread. Until then the recording
    // still waits: every other save, a new recording or a discard waits for it first.
    void saveRecordingInBackground(const audio::WavSpec &format, bool taggedByRenaming);
    // Saves the editor's sound as the current line's take.
    Result<SavedTake> saveEdit(const audio::WavSpec &format, bool taggedByRenaming);
    bool savePending() const { return m_state == TakeState::Recorded; }
    // What to tell when the disk refused the line's recording as it came in (it goes on
    // in memory); once per recording, nothing before that happened.
    std::optional<QString> recordingNotWritten();
    // An outside edit changed the line's take on disk: its length is read again and
    // stored as the line's Duration. The stored text, or why nothing was stored.
    Result<QString> rereadTakeLength();
    // The take was handed to an outside editor: its length is read again (once) before
    // the line is left or when its Duration box is clicked.
    bool withOutsideEditor() const { return m_withOutsideEditor; }
    void setWithOutsideEditor(bool handed) { m_withOutsideEditor = handed; }
    // The editor's take went to the batch window, whose result comes back to the editor
    // as an edit; cleared when it has come, or when the window closed without one.
    bool batchResultExpected() const { return m_batchResultExpected; }
    void setBatchResultExpected(bool expected) { m_batchResultExpected = expected; }
    // A new script replaced the lines, or the user dropped it: a waiting (or running)
    // recording is no line's take any more.
    void discardRecording();
    // What the saves that ended since the last call found left by a cut-off save (the
    // first save into a folder deals with its drafts), to be named to the user.
    DraftRecovery takeDraftsFound() { return std::exchange(m_draftsFound, {}); }

signals:
    void saved(const take::SavedTake &take, const QString &fileName);
    // The background save ended (not sent when another step waited for it first).
    void recordingSaveDone(bool ok, const QString &reason);

private:
    struct BackgroundSave {
        Result<SavedTake> saved;
        DraftRecovery drafts;
    };
    Result<SavedTake> save(const QString &folder, const QString &fileName, audio::SoundPtr sound,
                           const audio::WavSpec &format, bool taggedByRenaming);
    // A new line shows: a Duration the database refused before is tried again.
    void retryWaitingDurations();
    // What saving the waiting recording writes: the whole take, for the line it was
    // recorded for.
    SaveRequest recordingRequest(const audio::WavSpec &format, bool taggedByRenaming);
    // Takes the background save's result, waiting for it; nothing when none runs.
    std::optional<Result<SavedTake>> finishBackgroundSave();
    Result<SavedTake> recordingSaved(Result<SavedTake> saved, const QString &fileName);
    void noteDrafts(const DraftRecovery &found);
    // The line's recording goes to a draft beside its take as it comes in.
    void streamRecording();
    void recordingEnded();

    session::LineSession &m_line;
    AudioPort &m_audio;
    DurationStore &m_durations;
    bool m_withOutsideEditor = false;
    bool m_batchResultExpected = false;
    TakeState m_state = TakeState::NoTake;
    // A waiting recording and the line it belongs to; kept in memory until a save
    // succeeds, also when the window moved on to another line meanwhile.
    audio::PendingSound m_recording;
    QString m_recordedFor;
    QString m_recordedIn;
    audio::PendingSound m_edit;
    // The waiting recording as written while it ran; its draft goes with it unless placed.
    std::shared_ptr<TakeStream> m_stream;
    bool m_notWrittenTold = false;
    audio::WavSpec m_nextFormat;
    bool m_nextTaggedByRenaming = false;
    std::future<BackgroundSave> m_backgroundSave;
    QString m_backgroundSaveFor;
    DraftRecovery m_draftsFound;
};

} // namespace orv::take
