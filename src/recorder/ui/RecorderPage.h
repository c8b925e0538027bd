#pragma once
// The main window's audio half: it owns the recorder, the two players, the sound
// editor and the take session, and hands each step to the part whose one job it is:
// the device lists (DevicePanel), the meters (MeterPanel), recording and saving the
// take (TakeRecorder), playback and review (PlaybackReview), the operating modes
// (OperatingModes), the setup page's opening, save and cancel (SetupPageSteps) and
// the built-in editor (EditorPage). Constructed before frmMain and handed to it;
// frmMain's load calls initialise(), which makes the parts and wires the controls (or
// initialiseBeforeListing() and, once the sound devices are listed, fillDeviceLists()).
// Each part gets the collaborators it uses, a part made earlier among them; where an
// earlier part reports to a later one (to the editor page, to this page), the page
// connects the earlier one's signal, so no part reaches back through the page.

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/controls/AudioControls.h"
#include "recorder/controls/PatternTargets.h"
#include "recorder/ui/TakeAudioPort.h"
#include "shell/core/SettingsDb.h"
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

class RecorderPage : public QObject, public studio::AudioSide, public session::LineGuard {
    Q_OBJECT
public:
    // `scaleFactor` is the window scale the start-up read (Setup_Recorder F9 / 100).
    RecorderPage(const shell::SettingsDb &db, session::LineSession &line, double scaleFactor, QObject *parent = nullptr);
    ~RecorderPage() override;

    // frmMain's hand-over points.
    void initialise(studio::ScriptSide &script, const studio::ScriptControls &controls, QWidget &window,
                    std::function<void(int devicesFound)> listed) override;
    void shutDown() override;
    std::optional<int> showStoredSetup(const studio::AudioSetup &audio, const studio::RecorderSetup &recorder) override;
    std::optional<studio::RecordingFormat> recordingFormat() const override;
    void showDeviceState(bool devicesNeeded) override;
    void startScript() override;

    // The line's guard while the window lives: before the script half's moves.
    bool mayLeaveLine(const QString &question) override;   // the editor page left, or the user stays
    void aboutToStep() override { rereadOutsideEdit(); }
    void aboutToLeave() override;                           // a waiting recording saved

    // What the program's wiring calls.
    void placeControls() { m_ui.place(); }     // for the window's scale
    void discardPendingTake();                 // a new script replaced the lines
    void cbxInputDevices_Click();              // opens the device, refills cbxInputChannels
    void cbxOutputDevices_Click();             // switches the players, refills cbxOutputChannels
    void Save_Recording();
    void Record_Progress();

    // What the frame calls.
    void mnuSetup();                     // the Set-up menu step
    bool hasUnsavedEdit() const;         // the editor page is shown with an edit not yet saved
    // A recording that waits for its save (a refused save keeps it in memory).
    bool waitingRecording() const { return m_session.savePending(); }
    bool saveWaitingRecording();         // false: refused, its message shown
    void cbEditorSave_Click();           // saves the editor page's take and script cell
    // Opens the batch window on the editor's take (its path); `noResult` runs when the
    // window closes without handing a result back to the editor.
    std::function<void(const QString &takePath, std::function<void()> noResult)> showBatchProcessor;
    int autoDelayPosition() const;       // sdrAutoDelay, tenths of a second
    int playTempoPosition() const;       // sdrPlayTempo, per cent

    // Public procedures of the main window.
    void cbSaveSetupData_Click();        // also the cell-formatting window's apply
    void cbCancelSetupData_Click();

    // The setup page's access password: asks and returns what was typed, or nothing
    // when the user cancelled. The default asks with a masked input dialog.
    using PasswordPrompt = std::function<std::optional<QString>(QWidget *parent)>;
    void setPasswordPrompt(PasswordPrompt prompt);

    take::TakeSession &session() { return m_session; }
    Recorder &recorder() { return m_recorder; }
    PlayerBank &players() { return m_players; }
    SoundEditor &editor() { return m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The device lists are filled: the controls wired, the editor page made, the stored
    // devices matched. False when there is no output device and the program is ending.
    bool fillDeviceLists();
    void whenDevicesListed(std::function<void()> listed);
    // How many stored devices were found in the filled lists; none before they are filled.
    std::optional<int> matchStoredDevices();
    void wireControls();
    // What the recorder and the players report to the editor page, and what it asks of this page.
    void wireEditorPage();
    void cbApplyBP_Click();              // the batch window, whose first result comes back to the editor
    // Resolves the controls the button patterns name; one missing ends the program at start-up.
    void resolvePatternControls(const std::vector<std::string> &names, const PatternTargets::Lookup &lookup);
    void pbRecordProgress_MouseDown(Qt::KeyboardModifiers modifiers);
    // The line the line session published: its Duration, its record, play and edit
    // buttons, review mode going on or back to record mode, the closed editor's cell.
    void showLine();
    // A take an outside editor had: its length read again and stored.
    void rereadOutsideEdit();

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
    take::TakeSession m_session{m_line, m_takeAudio, m_durations};
    std::optional<studio::AudioSetup> m_storedDevices;   // matched once the devices are listed
    bool m_devicesListed = false;
    PasswordPrompt m_askPassword;

    // In the order they are made: each may hold the ones above it.
    std::unique_ptr<MeterPanel> m_meters;
    std::unique_ptr<DevicePanel> m_devices;
    std::unique_ptr<TakeRecorder> m_takes;
    std::unique_ptr<OperatingModes> m_modes;
    std::unique_ptr<PlaybackReview> m_playback;
    std::unique_ptr<SetupPageSteps> m_setup;
    std::unique_ptr<EditorPage> m_editorPage;
    std::unique_ptr<ListingWait> m_listingWait; // until the device listing has ended
};

} // namespace orv::audio
