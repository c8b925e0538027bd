#pragma once
// Recording the current line's take with the four record buttons, the recorder's
// events, and saving the take (or the editor's edit) through the take session.

#include "recorder/ui/PageTools.h"
#include "session/core/LineSession.h"
#include "audio/codec/SoundFile.h"
#include "audio/base/Sound.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace orv::studio {
class ScriptSide;
}

namespace orv::take {
class TakeSession;
struct SavedTake;
} // namespace orv::take

namespace orv::audio {

struct AudioControls;

class MeterPanel;
class PlayerBank;
class Recorder;
class SoundEditor;

class TakeRecorder : public QObject {
    Q_OBJECT
public:
    TakeRecorder(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                 take::TakeSession &session, Recorder &recorder, PlayerBank &players, SoundEditor &editor,
                 MeterPanel &meters, PageTools tools);

    void wire();

    void Save_Recording();
    void savePendingTake();            // a recording waiting for its save
    bool saveWaitingRecording();       // the same, saying whether it was saved
    void discardPendingTake();
    bool saveEdit();                   // the editor's sound as the line's take
    bool tagByRenaming() const;
    void restoreIdleButtons();

    // The editor's hand-overs: a take loading for editing, a sound it sent back.
    void setEditorLoading(bool loading) { m_blEditorLoading = loading; }
    bool editorLoading() const { return m_blEditorLoading; }
    void soundFromEditor(const SoundPtr &sound) { m_soundFromEditor = sound; }

signals:
    // A recording on the editor page: the page sets its recording mode before the start,
    // shows its recording buttons after it, its idle ones after a stop or a refused start,
    // and takes the finished recording as an edit.
    void editorRecordingStarting();
    void editorRecordingStarted();
    void editorRecordingStopped();
    void editorSoundRecorded();

private:
    void Set_Output_Format_And_Encode_Mode();
    void cbStartRecord_Click();
    void cbPauseRecord_Click();
    void cbResumeRecord_Click();
    void cbStopRecord_Click();
    void refuseStart();
    void ASR_RecordingStopped(int result);
    // A recording its device ended before a Stop: when, why, and that its sound is kept.
    void tellCutShort(const QString &reason, bool lineTake);
    void ASR_RecordingStartFailed();
    void ASR_RecordingFinalizationDone();
    void tmrASRRecordingFinalizationDone_Timer();
    void ASR_RecordingDuration(qint64 ms);
    void ASR_WaveAnalysisDone();
    void tmrASRWaveAnalysisDone_Timer();
    bool blCameFromEditor() const;

    // The format the option groups choose, as the recorder holds it once they are applied.
    WavSpec takeFormat() const;
    bool saveRecording();
    // A refused save of the recording: no advance, the stored Duration shown, the message.
    void refuseRecordingSave(const QString &reason);
    // The stopped recording's save on the worker has ended.
    void recordingSaveDone(bool ok, const QString &reason);
    void refuseSave(const QString &reason);
    void takeSaved(const take::SavedTake &saved, const QString &fileName);
    // After a save's own outcome: what the first save into a folder found left by a cut-off save.
    void tellDraftsFound();
    void tmrASRSoundExportDone_Timer();

    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    take::TakeSession &m_session;
    Recorder &m_recorder;
    PlayerBank &m_players;
    SoundEditor &m_editor;
    MeterPanel &m_meters;
    PageTools m_tools;

    QTimer m_tmrASRRecordingFinalizationDone;
    QTimer m_tmrASRWaveAnalysisDone;
    QTimer m_tmrASRSoundExportDone;
    // The sound last handed over from the editor. The recorder holds a sound "came from
    // the editor" exactly while it holds this very sound, so hand-overs whose steps
    // overlap can never send an older sound back over a newer edit.
    std::weak_ptr<const Sound> m_soundFromEditor;
    bool m_blEditorLoading = false;  // a take loads for editing: its finalisation is not an edit
    // Only the automatic recording's own save moves on to the next line.
    bool m_advanceAfterExport = false;
    QString m_recordingLine;   // the line the last recording started on: its length shows there only
};

} // namespace orv::audio
