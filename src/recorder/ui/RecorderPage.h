#pragma once
// The main window's audio half: it owns the recorder, the two players, the sound
// editor and the take session, and hands each step to the part whose one job it is:
// the device lists (DevicePanel), the meters (MeterPanel), recording and saving the
// take (TakeRecorder), playback and review (PlaybackReview), the operating modes
// (OperatingModes), the setup page's opening, save and cancel (SetupPageSteps) and
// the built-in editor (EditorPage). Constructed before frmMain and handed to it;
// frmMain's load calls initialise(), which makes the parts and wires the controls (or
// initialiseBeforeListing() and, once the sound devices are listed, fillDeviceLists()).

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/controls/AudioControls.h"
#include "recorder/controls/PatternTargets.h"
#include "recorder/ui/TakeAudioPort.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/WindowCaption.h"
#include "studio/ui/AudioSide.h"
#include "studio/ui/ScriptSide.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeSession.h"
#include "session/core/LineSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace orv::audio {

class DevicePanel;
class EditorPage;
class ListingWait;
class MeterPanel;
class OperatingModes;
class PlaybackReview;
class SetupPageSteps;
class TakeRecorder;
struct ControlDecision;

// Sets the window's controls as a pattern decided, through the table resolved when the
// window was built.
void applyDecisions(QWidget &window, const std::vector<ControlDecision> &decisions);

class RecorderPage : public QObject, public studio::AudioSide {
    Q_OBJECT
public:
    // `scaleFactor` is the window scale the start-up read (Setup_Recorder F9 / 100).
    RecorderPage(const shell::SettingsDb &db, session::LineSession &line, double scaleFactor, QObject *parent = nullptr);
    ~RecorderPage() override;

    // frmMain's hand-over points.
    void initialise(studio::ScriptSide &script, QWidget &window) override;
    void initialiseBeforeListing(studio::ScriptSide &script, QWidget &window) override;
    void whenDevicesListed(QObject &context, std::function<void()> listed) override;
    bool fillDeviceLists() override;
    void shutDown() override;
    int matchStoredDevices(const studio::AudioSetup &stored) override;
    void showStoredAudio(const studio::AudioSetup &stored) override;
    std::optional<studio::RecordingFormat> recordingFormat() const override;
    void showDevicesNeeded() override;
    void showChosenDevices() override;
    bool reviewChosen() const override { return m_window && m_ui.reviewChosen(); }
    bool autoRecordChosen() const override { return m_window && m_ui.autoRecordChosen(); }
    void selectRecordOption() override;
    void showRecorderSettings(const studio::RecorderSetup &stored) override;
    void cbxInputDevices_Click() override;
    void cbxOutputDevices_Click() override;
    void Save_Recording() override;
    void Record_Progress() override;
    void txbDuration_Click(int index) override;
    void opRecordReview_Click(int index) override;
    void showLine(const QString &fileName, std::optional<bool> taggedInRow) override;
    void lineShown(bool takeExists) override;
    Status setLineTagged(bool tagged, bool byRenaming) override { return m_session.setTagged(tagged, byRenaming); }
    void forgetLineTag() override { m_session.forgetTag(); }
    void savePendingTake() override;
    void discardPendingTake() override;
    void placeControls() override { m_ui.place(); }
    void showRecordButton() override { m_ui.showRecord(); }
    void showPlayButton(bool shown) override { m_ui.showPlay(shown); }
    void enableEdit(bool enabled) override;
    void setLineCount(int lines) override { m_ui.setLineCount(lines); }
    void addLines(int delta) override { m_ui.addLines(delta); }
    void showProgressFromZero() override { m_ui.showProgressFromZero(); }
    void alignEditorCell(const QString &alignment) override;
    void coverMeters(bool covered) override { covered ? m_ui.hideMeters() : m_ui.restoreMeters(); }

    // What the frame calls.
    void mnuSetup();                     // the Set-up menu step
    bool hasUnsavedEdit() const;         // the editor page is shown with an edit not yet saved
    bool leaveEditor(const QString &question) override;
    // A recording that waits for its save (a refused save keeps it in memory).
    bool waitingRecording() const { return m_session.savePending(); }
    bool saveWaitingRecording();         // false: refused, its message shown
    void cbEditorSave_Click();           // saves the editor page's take and script cell
    void cbApplyBP_Click();              // the batch window, whose first result comes back to the editor
    // Opens the batch window on the editor's take (its path); `noResult` runs when the
    // window closes without handing a result back to the editor.
    std::function<void(const QString &takePath, std::function<void()> noResult)> showBatchProcessor;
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
    void setPasswordPrompt(PasswordPrompt prompt);

    take::TakeSession &session() { return m_session; }
    session::LineSession &line() const { return m_line; }
    Recorder &recorder() { return m_recorder; }
    PlayerBank &players() { return m_players; }
    SoundEditor &editor() { return m_editor; }
    const shell::SettingsDb &db() const { return m_db; }
    take::ScriptDurations &durations() { return m_durations; }
    EditorPage *editorPage() const { return m_editorPage.get(); }

    // The parts, for each other's steps.
    QWidget &window() const { return *m_window; }
    const AudioControls &controls() const { return m_ui; }
    studio::ScriptSide &script() const { return *m_script; }
    DevicePanel &devices() const { return *m_devices; }
    MeterPanel &meters() const { return *m_meters; }
    TakeRecorder &takes() const { return *m_takes; }
    PlaybackReview &playback() const { return *m_playback; }
    OperatingModes &modes() const { return *m_modes; }
    SetupPageSteps &setupSteps() const { return *m_setup; }

    // Small steps every part uses.
    void message(const QString &text, const QString &title = QStringLiteral("Orvane"), bool critical = false);
    bool pageShown(const QWidget *page) const;
    void setCaption(studio::CaptionMode mode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireControls();
    // Resolves the controls the button patterns name; one missing ends the program at start-up.
    void resolvePatternControls(const std::vector<std::string> &names, const PatternTargets::Lookup &lookup);
    void pbRecordProgress_MouseDown(Qt::KeyboardModifiers modifiers);

    const shell::SettingsDb &m_db;
    session::LineSession &m_line;
    const double m_scaleFactor;
    QWidget *m_window = nullptr;
    AudioControls m_ui;
    studio::ScriptSide *m_script = nullptr;
    Recorder m_recorder;
    PlayerBank m_players{2};
    SoundEditor m_editor;
    TakeAudioPort m_takeAudio{m_recorder, m_players};
    take::ScriptDurations m_durations{m_db};
    take::TakeSession m_session{m_takeAudio, m_durations};
    PasswordPrompt m_askPassword;

    std::unique_ptr<DevicePanel> m_devices;
    std::unique_ptr<MeterPanel> m_meters;
    std::unique_ptr<TakeRecorder> m_takes;
    std::unique_ptr<PlaybackReview> m_playback;
    std::unique_ptr<OperatingModes> m_modes;
    std::unique_ptr<SetupPageSteps> m_setup;
    std::unique_ptr<EditorPage> m_editorPage;
    std::unique_ptr<ListingWait> m_listingWait; // until the device listing has ended
};

} // namespace orv::audio
