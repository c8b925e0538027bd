// The audio half's start-up, its hand-over points and the recording progress; each
// step goes to the part whose job it is.
#include "recorder/ui/RecorderPage.h"

#include "recorder/ui/DevicePanel.h"
#include "recorder/ui/EditorPage.h"
#include "recorder/ui/ListingWait.h"
#include "recorder/ui/LoadFailure.h"
#include "recorder/ui/MeterPanel.h"
#include "recorder/ui/OperatingModes.h"
#include "recorder/ui/PageTools.h"
#include "recorder/ui/PlaybackReview.h"
#include "recorder/ui/SetupPageSteps.h"
#include "recorder/ui/TakeRecorder.h"

#include "audio/codec/SoundFile.h"
#include "audio/controls/ButtonPatterns.h"
#include "recorder/core/RecordProgress.h"
#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"
#include "recorder/controls/AudioControls.h"
#include "recorder/controls/PatternTargets.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"

#include "audio/io/AudioSystem.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace orv::audio {

// The line signals are connected before any window exists, so each handler checks m_window: it is
// null before initialise and again after shutDown.
RecorderPage::RecorderPage(const shell::SettingsDb &db, session::LineSession &line, double scaleFactor, QObject *parent)
    : QObject(parent), m_db(db), m_line(line), m_scaleFactor(scaleFactor)
{
    connect(&m_line, &session::LineSession::lineChanged, this, &RecorderPage::showLine);
    connect(&m_line, &session::LineSession::lineCountChanged, this, [this](int lines) {
        if (m_window)
            m_ui.setLineCount(lines);
    });
    // The editor page's script cell is a copy of the current cell: aligned as the grid is.
    connect(&m_line, &session::LineSession::textAlignmentChanged, this, [this](const QString &alignment) {
        if (m_window)
            m_ui.alignEditorCell(alignment);
    });
    // Each change to the takes on disk redraws the progress bar and its count.
    connect(&m_line, &session::LineSession::takesChanged, this, &RecorderPage::Record_Progress);
}

RecorderPage::~RecorderPage() = default;

// The order is needed: the controls are built and the recorder's pattern names resolved before any
// part exists, and each part is built after the parts it takes by reference (meters before takes,
// takes before modes, and modes before playback and setup).
void RecorderPage::initialise(studio::ScriptSide &script, const studio::ScriptControls &controls, QWidget &window,
                              std::function<void(int devicesFound)> listed)
{
    m_window = &window;
    m_script = &script;
    // Paired with setGuard(nullptr) in shutDown.
    m_line.setGuard(this);
    m_ui = AudioControls::build(window, controls, m_scaleFactor);
    // An unresolved name stops the program, through resolvePatternControls.
    resolvePatternControls(recorderPatternControls(), [this](const std::string &name) { return m_ui.patternControl(name); });
    m_ui.txbRecPosition->setText(QStringLiteral("00:00.000"));
    m_ui.setLineCount(m_line.lineCount());
    m_meters = std::make_unique<MeterPanel>(m_ui, m_recorder, m_players);
    m_meters->frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Recorder"));

    // Every part exists before the device check, so the window's later steps find them
    // even when the program goes on without an output device (a test's terminator).
    const PageTools tools(window);
    // Each part gets its own copy of tools, and every copy points at the same window.
    m_devices = std::make_unique<DevicePanel>(m_ui, m_recorder, m_players, tools);
    m_takes = std::make_unique<TakeRecorder>(m_ui, script, m_line, m_session, m_recorder, m_players, m_editor,
                                             *m_meters, tools);
    m_modes = std::make_unique<OperatingModes>(m_ui, script, m_line, m_session, m_players, *m_takes, tools);
    m_playback = std::make_unique<PlaybackReview>(m_ui, script, m_line, m_session, m_recorder, m_players, *m_devices,
                                                  *m_meters, *m_modes, tools);
    m_setup = std::make_unique<SetupPageSteps>(m_ui, script, m_line, m_session, m_recorder, *m_takes, *m_meters,
                                               *m_modes, m_db, m_askPassword, tools);

    // Without a callback the lists are filled at once, and no count of matched stored devices is
    // passed on.
    if (!listed) {
        fillDeviceLists();
        return;
    }
    // The callback runs only after a successful fill, and gets the number of matched stored
    // devices, or 0 when matching gives nothing.
    whenDevicesListed([this, listed = std::move(listed)] {
        if (fillDeviceLists())
            listed(matchStoredDevices().value_or(0));
    });
}

void RecorderPage::whenDevicesListed(std::function<void()> listed)
{
    // The listing runs on the audio thread (started early by the program); this job
    // queues behind it and hands the step back to the UI thread.
    io::AudioSystem &sound = io::AudioSystem::instance();
    // The window may be gone before the queued step runs: then listed is skipped, but the wait is
    // still ended if it survives.
    QPointer<QObject> target(m_window);
    // Each call replaces the previous wait, and shutDown resets it before the controls are
    // deleted.
    m_listingWait = std::make_unique<ListingWait>(*m_window);
    QPointer<ListingWait> wait(m_listingWait.get());
    sound.thread().post([&sound, target, wait, listed = std::move(listed)] {
        (void)sound.ensureInitialized();
        // With no application object left, nothing is queued, and neither listed nor listingEnded
        // runs.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [target, wait, listed] {
                if (target)
                    listed();
                if (wait)
                    wait->listingEnded();
            }, Qt::QueuedConnection);
    });
}

// False either after shutDown (the parts are gone) or when no output device is found; a true
// result leaves the parts wired, the editor page built and stored-device matching enabled.
bool RecorderPage::fillDeviceLists()
{
    if (!m_devices)
        return false; // the window has ended
    if (!m_devices->fillDeviceLists()) {
        showMessage(m_window,
                    QStringLiteral("No output device detected and/or connected: Orvane will now close. If you are "
                                   "running under Windows Vista or higher, jack-sensing could disable an existing "
                                   "sound card if no speaker is physically connected. So try plugging some speakers "
                                   "into the sound card before launching Orvane again."));
        // Exit code 1.
        shell::endProgram(1); // whoever started the program learns that it could not run
        return false;
    }
    // The parts are wired only on a successful fill, so a failed one leaves their controls
    // unconnected.
    wireControls();
    // The editor page is built only here, so every editor-page forwarder below does nothing until
    // the lists are filled.
    m_editorPage = std::make_unique<EditorPage>(m_ui, *m_script, m_line, m_session, m_editor, m_recorder, m_players,
                                                *m_takes, *m_modes, *m_meters, PageTools(*m_window));
    wireEditorPage();
    // The editor page's patterns also flip the record buttons it shares with the recorder page.
    resolvePatternControls(editorPatternControls(), [this](const std::string &name) {
        QWidget *control = m_ui.patternControl(name);
        return control ? control : m_editorPage->patternControl(name);
    });
    // This flag gates matchStoredDevices until the lists hold real entries.
    m_devicesListed = true;
    return true;
}

void RecorderPage::resolvePatternControls(const std::vector<std::string> &names, const PatternTargets::Lookup &lookup)
{
    // A name the lookup cannot find is fatal, with the reason from resolve.
    if (const Status resolved = PatternTargets::of(*m_window).resolve(names, lookup); !resolved)
        ORV_FATAL("RecorderPage: ", resolved.reason());
}

void RecorderPage::wireControls()
{
    m_devices->wire();
    m_takes->wire();
    m_playback->wire();
    m_modes->wire();
    m_setup->wire();
    // The filter lets eventFilter see presses on the progress bar; shutDown removes it before the
    // bar is deleted.
    m_ui.pbRecordProgress->installEventFilter(this);
}

void RecorderPage::wireEditorPage()
{
    // Carries the recorder and playback parts' editor signals to the editor page, and the page's
    // Duration and Apply clicks back to this side.
    EditorPage *editor = m_editorPage.get();
    connect(m_takes.get(), &TakeRecorder::editorRecordingStarting, editor, &EditorPage::setRecordingMode);
    connect(m_takes.get(), &TakeRecorder::editorRecordingStarted, editor, &EditorPage::recordingStarted);
    connect(m_takes.get(), &TakeRecorder::editorRecordingStopped, editor, &EditorPage::recordingStopped);
    connect(m_takes.get(), &TakeRecorder::editorSoundRecorded, editor, [editor] { editor->frEditor_Edited(true); });
    connect(m_playback.get(), &PlaybackReview::editorPlayerStarted, editor, &EditorPage::playerStarted);
    connect(m_playback.get(), &PlaybackReview::editorPlayerPosition, editor, &EditorPage::playerPosition);
    connect(m_playback.get(), &PlaybackReview::playerReleased, editor, &EditorPage::playerReleased);
    connect(m_playback.get(), &PlaybackReview::editorPlaybackEnded, editor, &EditorPage::playbackEnded);
    connect(editor, &EditorPage::durationClicked, this, [this] { rereadOutsideEdit(); });
    connect(editor, &EditorPage::applyBatchClicked, this, &RecorderPage::cbApplyBP_Click);
}

void RecorderPage::setPasswordPrompt(PasswordPrompt prompt)
{
    m_askPassword = std::move(prompt);
}

// When the parts were never built, the ASIO outputs are stopped directly. The parts are then
// destroyed in the reverse of their build order, so no part outlives one it holds a reference to.
// Clearing m_window last makes every guarded method below return early from then on.
void RecorderPage::shutDown()
{
    if (m_devices)
        m_devices->shutDown();
    else
        m_players.asioOutputDevices().stopAll();
    if (!m_window)
        return;
    m_line.setGuard(nullptr);
    // The window's controls are deleted after this: nothing of this side may look at
    // them again, neither a filter on a dying child nor a part's timer or event.
    m_ui.pbRecordProgress->removeEventFilter(this);
    m_listingWait.reset();
    m_editorPage.reset();
    m_setup.reset();
    m_playback.reset();
    m_modes.reset();
    m_takes.reset();
    m_devices.reset();
    m_meters.reset();
    m_recorder.disconnect(this);
    m_players.disconnect(this);
    m_session.disconnect(this);
    m_window = nullptr;
}

// The stored setup is kept even before the lists are filled, so the later fill can still match it;
// until then the result is nullopt.
std::optional<int> RecorderPage::showStoredSetup(const studio::AudioSetup &audio, const studio::RecorderSetup &recorder)
{
    if (!m_window)
        return std::nullopt;
    m_storedDevices = audio;
    const std::optional<int> found = matchStoredDevices();
    m_ui.showStoredAudio(audio);
    m_ui.showRecorderSettings(recorder);
    return found;
}

// Worked cases: before the fill gives nullopt; filled but nothing stored gives 0; otherwise the
// count comes from the controls, whose matches run the same input and output steps a user's pick
// would.
std::optional<int> RecorderPage::matchStoredDevices()
{
    // Nothing is chosen until the stored entries are found in the filled lists.
    if (!m_window || !m_devicesListed)
        return std::nullopt;
    if (!m_storedDevices)
        return 0;
    return m_ui.matchStoredDevices(*m_storedDevices, [this] { cbxInputDevices_Click(); },
                                   [this] { cbxOutputDevices_Click(); });
}

std::optional<studio::RecordingFormat> RecorderPage::recordingFormat() const
{
    return m_window ? m_ui.recordingFormat() : std::nullopt;
}

void RecorderPage::showDeviceState(bool devicesNeeded)
{
    if (!m_window)
        return;
    // The output step runs in every case; only the devices-needed notice depends on the flag.
    if (devicesNeeded)
        m_ui.showDevicesNeeded();
    cbxOutputDevices_Click();
    m_ui.showInputPanel();
}

void RecorderPage::startScript()
{
    if (!m_window)
        return;
    m_ui.selectRecordOption();
    // Runs the Record/Review choice with index 0 once the Record option is selected; before the
    // fill the modes part may not exist yet, hence the check.
    if (m_modes)
        m_modes->opRecordReview_Click(0);
}

void RecorderPage::cbxInputDevices_Click()
{
    if (m_devices)
        m_devices->cbxInputDevices_Click();
}

void RecorderPage::cbxOutputDevices_Click()
{
    if (m_devices)
        m_devices->cbxOutputDevices_Click();
}

void RecorderPage::Save_Recording()
{
    // Parts exist only between initialise and shutDown, so each forwarder checks its part first.
    if (m_takes)
        m_takes->Save_Recording();
}

void RecorderPage::aboutToLeave()
{
    if (m_takes)
        m_takes->savePendingTake();
}

bool RecorderPage::saveWaitingRecording()
{
    // False whenever the recording part is absent.
    return m_takes && m_takes->saveWaitingRecording();
}

void RecorderPage::discardPendingTake()
{
    m_session.discardRecording();
}

void RecorderPage::showLine()
{
    if (!m_window)
        return;
    const bool takeExists = m_line.takeExists();
    m_ui.showDuration(m_line.duration());
    // The line buttons are enabled for the recorder page, or whenever the editor page is not
    // shown.
    m_ui.showLineButtons(takeExists, m_line.pageOnShow(session::Page::Recorder)
                                         || !m_line.pageOnShow(session::Page::Editor));
    if (m_modes)
        m_modes->lineShown(takeExists);
    // The editor's script cell holds the line it was opened on; closed, it holds none.
    if (!m_line.pageOnShow(session::Page::Editor))
        m_ui.showEditorLine(m_line.fileName());
}

void RecorderPage::mnuSetup()
{
    if (m_setup)
        m_setup->mnuSetup();
}

void RecorderPage::cbSaveSetupData_Click()
{
    if (m_setup)
        m_setup->cbSaveSetupData_Click();
}

void RecorderPage::cbCancelSetupData_Click()
{
    if (m_setup)
        m_setup->cbCancelSetupData_Click();
}

int RecorderPage::autoDelayPosition() const
{
    return m_window ? m_ui.sdrAutoDelay->value() : 0;
}

int RecorderPage::playTempoPosition() const
{
    return m_window ? m_ui.sdrPlayTempo->value() : 0;
}

bool RecorderPage::hasUnsavedEdit() const
{
    return m_editorPage && m_editorPage->hasUnsavedEdit();
}

bool RecorderPage::mayLeaveLine(const QString &question)
{
    return !m_editorPage || m_editorPage->leave(question);
}

void RecorderPage::cbEditorSave_Click()
{
    if (m_editorPage)
        m_editorPage->cbEditorSave_Click();
}

void RecorderPage::cbApplyBP_Click()
{
    // The batch window sees the plain take path, made only from a name that can have a take.
    const auto paths = m_session.paths();
    // The flag is set before the batch window opens, and the callback passed to it clears it; with
    // no take path the window gets an empty string.
    m_session.setBatchResultExpected(true);
    if (showBatchProcessor)
        showBatchProcessor(paths ? paths->wav : QString(), [this] { m_session.setBatchResultExpected(false); });
}

bool RecorderPage::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only looked at here; the base filter's result is returned, so the bar still
    // gets it.
    if (m_window && watched == m_ui.pbRecordProgress && event->type() == QEvent::MouseButtonPress)
        pbRecordProgress_MouseDown(static_cast<QMouseEvent *>(event)->modifiers());
    return QObject::eventFilter(watched, event);
}

void RecorderPage::Record_Progress()
{
    if (!m_window)
        return;   // before the load, or once the window has ended
    audio::showRecordProgress(m_ui, m_line.projectFolder());
}

void RecorderPage::pbRecordProgress_MouseDown(Qt::KeyboardModifiers modifiers)
{
    // Only a press with Shift, Ctrl or Alt jumps to a line; a plain click does nothing.
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    auto lines = m_db.readScript();
    if (!lines)
        ORV_FATAL("frmMain.pbRecordProgress_MouseDown: ", lines.reason());
    QStringList names;
    for (const shell::ScriptLine &line : *lines)
        names << line.fileName;
    // The first name in the script's order without a take in the project folder is the target;
    // none left gives the "all recorded" message.
    auto target = take::firstUnrecordedLine(m_line.projectFolder(), names);
    if (!target) {
        showMessage(m_window, QStringLiteral("All files have been recorded!"));
        return;
    }
    // The current line's typed text is written back before goTo moves away from it.
    m_script->writeBack(std::nullopt);   // the line being left keeps what was typed into it
    m_line.goTo(*target);
}

void RecorderPage::rereadOutsideEdit()
{
    // Only a take handed to an outside editor can have a new length.
    if (!m_session.withOutsideEditor())
        return;
    const auto take = m_session.existingTake();
    if (!take) {
        showMessage(m_window, cannotLoadFile(m_line.fileName(), kNoSuchFile));
        return;
    }
    // The take session stores the length of the file on disk; the box shows what it stored.
    auto stored = m_session.rereadTakeLength();
    if (!stored) {
        showMessage(m_window, cannotLoadFile(*take, stored.reason()));
        return;
    }
    m_script->takeStored(m_line.fileName(), *stored);
    m_ui.showDuration(m_line.duration());
    m_session.setWithOutsideEditor(false);
}

} // namespace orv::audio
