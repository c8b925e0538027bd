#pragma once
// The main window's audio half: it owns the recorder, the two players and the
// sound editor, fills the device lists, drives the record and play buttons, saves
// takes, keeps the progress, runs the automatic and review modes, and opens and
// closes the setup page. Constructed before frmMain and handed to it; frmMain's
// load calls initialise(), which wires the window's audio controls to it.

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/ui/TakeAudioPort.h"
#include "shell/core/SettingsDb.h"
#include "studio/ui/AudioSide.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeSession.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <memory>
#include <string_view>
#include <vector>

class QPushButton;
class QWidget;

namespace orv::audio {

class EditorPage;
class PeakLamp;
class VuMeter;
struct ControlDecision;

// Sets the window's controls, found by objectName, as a pattern decided.
void applyDecisions(QWidget &window, const std::vector<ControlDecision> &decisions);

class RecorderPage : public QObject, public studio::AudioSide {
    Q_OBJECT
public:
    explicit RecorderPage(const shell::SettingsDb &db, QObject *parent = nullptr);
    ~RecorderPage() override;

    // frmMain's hand-over points.
    void initialise(studio::frmMain &window) override;
    void shutDown() override;
    void cbxInputDevices_Click() override;
    void cbxOutputDevices_Click() override;
    void Save_Recording() override;
    void Record_Progress() override;
    void txbDuration_Click(int index) override;
    void opRecordReview_Click(int index) override;
    void showLine(const QString &fileName, std::optional<bool> taggedInRow) override;
    void lineShown(bool takeExists) override;
    bool lineTagged() const override { return m_session.tagged(); }
    Status setLineTagged(bool tagged, bool byRenaming) override { return m_session.setTagged(tagged, byRenaming); }
    void forgetLineTag() override { m_session.forgetTag(); }
    void savePendingTake() override;
    void discardPendingTake() override;

    // What the frame calls.
    void mnuSetup();                     // the Set-up menu step
    bool hasUnsavedEdit() const;         // the editor page is shown and its Save is enabled
    void cbEditorSave_Click();           // saves the editor page's take and script cell
    void cbApplyBP_Click();              // the batch window, whose first result comes back to the editor
    std::function<void()> showBatchProcessor;
    int autoDelayPosition() const;       // sdrAutoDelay, tenths of a second
    int playTempoPosition() const;       // sdrPlayTempo, per cent

    // Public procedures of the main window.
    void frVUMeter_Show(const QString &vsVUMeter, const QString &vsLocation);
    void cbSaveSetupData_Click();        // also the cell-formatting window's apply
    void cbCancelSetupData_Click();
    void Buttons_frRecorder(std::string_view pattern);

    // The setup page's access password: asks and returns what was typed, or nothing
    // when the user cancelled. The default asks with a masked input dialog.
    using PasswordPrompt = std::function<std::optional<QString>(QWidget *parent)>;
    void setPasswordPrompt(PasswordPrompt prompt) { m_askPassword = std::move(prompt); }

    take::TakeSession &session() { return m_session; }
    Recorder &recorder() { return m_recorder; }
    PlayerBank &players() { return m_players; }
    SoundEditor &editor() { return m_editor; }
    EditorPage *editorPage() const { return m_editorPage.get(); }

    // Meters and lamps, for the window's look and for tests.
    VuMeter *recorderMeter(int channel) const { return m_recorderMeters[channel]; }
    VuMeter *playerMeter(int channel) const { return m_playerMeters[channel]; }
    PeakLamp *recorderLamp(int channel) const { return m_recorderLamps[channel]; }
    PeakLamp *playerLamp(int channel) const { return m_playerLamps[channel]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class EditorPage;

    // Devices.
    void Update_cbxInputChannels();
    void Enum_ASIO_Output_Channels();
    void sdrOutputVolume_Scroll();
    void cbInputControlPanel_Click();
    void Set_Output_Format_And_Encode_Mode();
    int outputDevice() const;

    // Meters.
    void buildMeters();
    void resetPeakLamps();
    void showLevels(std::array<VuMeter *, 2> &meters, std::array<PeakLamp *, 2> &lamps, int left, int right);

    // Recording.
    void cbStartRecord_Click();
    void cbPauseRecord_Click();
    void cbResumeRecord_Click();
    void cbStopRecord_Click();
    void ASR_RecordingStopped(int result);
    void ASR_RecordingStartFailed();
    void refuseStart();
    void ASR_RecordingFinalizationDone();
    void tmrASRRecordingFinalizationDone_Timer();
    void ASR_RecordingDuration(qint64 ms);
    void ASR_WaveAnalysisDone();
    void tmrASRWaveAnalysisDone_Timer();
    void ASR_VUMeterValueChange(int left, int right);
    void restoreIdleButtons();

    // Saving.
    WavSpec takeFormat();
    bool tagByRenaming() const;
    bool saveRecording();
    bool saveEdit();
    void takeSaved(const take::SavedTake &saved, const QString &fileName);
    void tmrASRSoundExportDone_Timer();
    void pbRecordProgress_MouseDown(Qt::KeyboardModifiers modifiers);

    // Modes.
    void chAutoRecord_Click();
    void cbAutoReRecord_Click();
    void sdrAutoDelay_Scroll();
    void selectRecordMode();
    void showCurrentFileButtons(bool shown);
    void placeRecordButtons(bool automatic);
    void placePlayButtons(bool review);
    void setCaption(const QString &modeText);
    bool currentTakeExists() const;

    // Playback.
    void cbRecorderStartPlay_Click();
    bool DJS_Load_Sound();
    void sdrPlayTempo_Scroll();
    void cbRecorderPausePlay_Click();
    void cbRecorderResumePlay_Click();
    void cbRecorderStopPlay_Click();
    void DJS_SoundPlaying(int player);
    void tmrDJSPlayDone_Timer();
    void releasePlayback(int player);
    void DJS_SoundStopped(int player);
    void DJS_SoundDone(int player);
    void DJS_VUMeterValueChange(int player, int left, int right);
    void reviewStep();
    // The buttons after a playback ends; in review mode `inReview` runs instead.
    void playbackEnded(void (RecorderPage::*inReview)());

    // Setup page.
    bool setupAccessGranted();
    bool refuseWhileBusy();
    void placeButtonsForSetup();
    void restoreRecorderButtons();

    void wireControls();
    void message(const QString &text, const QString &title = QStringLiteral("Orvane"), bool critical = false);
    void refuseSave(const QString &reason);
    bool pageShown(const QWidget *page) const;

    const shell::SettingsDb &m_db;
    studio::frmMain *m_window = nullptr;
    Recorder m_recorder;
    PlayerBank m_players{2};
    SoundEditor m_editor;
    TakeAudioPort m_takeAudio{m_recorder, m_players};
    take::ScriptDurations m_durations{m_db};
    take::TakeSession m_session{m_takeAudio, m_durations};

    std::array<VuMeter *, 2> m_recorderMeters{};
    std::array<VuMeter *, 2> m_playerMeters{};
    std::array<PeakLamp *, 2> m_recorderLamps{};
    std::array<PeakLamp *, 2> m_playerLamps{};

    QTimer m_tmrASRRecordingFinalizationDone;
    QTimer m_tmrASRWaveAnalysisDone;
    QTimer m_tmrASRSoundExportDone;
    QTimer m_tmrDJSPlayDone;

    int m_nInputDeviceIndex = 0;
    // The sound last handed over from the editor. The recorder holds a sound "came from
    // the editor" exactly while it holds this very sound, so hand-overs whose steps
    // overlap can never send an older sound back over a newer edit.
    std::weak_ptr<const Sound> m_soundFromEditor;
    bool blCameFromEditor() const;
    bool m_blEditorLoading = false;  // a take loads for editing: its finalisation is not an edit
    // Only the automatic recording's own save moves on to the next line.
    bool m_advanceAfterExport = false;
    bool m_refusingInput = false;
    PasswordPrompt m_askPassword;
    std::unique_ptr<EditorPage> m_editorPage;
};

} // namespace orv::audio
