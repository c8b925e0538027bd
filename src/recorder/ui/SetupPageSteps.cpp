/*
 * Opens and closes the setup page. mnuSetup checks the access password, saves any waiting take,
 * notes which page to return to, centres the setup frame and moves the recorder's buttons onto it.
 * Save checks the form, builds one SetupPageValues from the script's stored rows and the page's
 * controls, writes the admin rows, then leaves the same way Cancel does. Cancel goes back to the
 * editor or recorder page, puts the buttons back and selects record mode. The return page set by
 * mnuSetup and m_scalingAtSetup are the state that links opening to leaving.
 */
#include "recorder/ui/SetupPageSteps.h"

#include "recorder/ui/MeterPanel.h"
#include "recorder/ui/OperatingModes.h"
#include "recorder/ui/TakeRecorder.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Recorder.h"
#include "recorder/core/TakeSession.h"
#include "recorder/setup/SetupSave.h"
#include "shell/core/ErrorLog.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/SettingsDb.h"
#include "studio/core/DeviceMatching.h"
#include "studio/core/Numbers.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"
#include "studio/ui/ScriptSide.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

namespace {

using widgets::Twips_To_Pixels;

// A cancelled dialog gives nullopt, so cancelling and a wrong password are both refused. An empty
// text confirmed with OK comes back as an empty string, which never matches because
// setupAccessGranted refuses an empty stored password first.
std::optional<QString> askPasswordMasked(QWidget *parent)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, QStringLiteral("Orvane"),
                                                QStringLiteral("Enter the setup access password:"), QLineEdit::Password,
                                                QString(), &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

// Replaces the widget's whole style sheet with a single background rule, so a style set earlier on
// that widget is lost.
void setBackground(QWidget *widget, const char *colour)
{
    widget->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
}

} // namespace

// Keeps references only, so every object passed in must outlive this one. Nothing is connected
// until wire runs.
SetupPageSteps::SetupPageSteps(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                               take::TakeSession &session, const Recorder &recorder, TakeRecorder &takes,
                               MeterPanel &meters, OperatingModes &modes, const shell::SettingsDb &db,
                               const PasswordPrompt &askPassword, PageTools tools)
    : ui(controls), m_script(script), m_line(line), m_session(session), m_recorder(recorder), m_takes(takes),
      m_meters(meters), m_modes(modes), m_db(db), m_askPassword(askPassword), m_tools(tools)
{
}

void SetupPageSteps::wire()
{
    connect(ui.cbSaveSetupData, &QPushButton::clicked, this, &SetupPageSteps::cbSaveSetupData_Click);
    connect(ui.cbCancelSetupData, &QPushButton::clicked, this, &SetupPageSteps::cbCancelSetupData_Click);
}

// Grants access without asking when the script's options do not require a password. The typed text
// must equal the stored one exactly, case included.
bool SetupPageSteps::setupAccessGranted()
{
    if (!m_script.options().setupNeedsPassword)
        return true;
    // Without a stored password nothing can match: the page stays closed.
    const QString password = shell::setupAccessPassword();
    if (password.isEmpty()) {
        m_tools.message(QStringLiteral("The Set-up page cannot be opened: the settings file %1 holds no setup "
                               "access password.").arg(shell::programSettingsPath()));
        return false;
    }
    // An empty prompt function falls back to the masked input dialog.
    const auto typed = m_askPassword ? m_askPassword(&m_tools.window()) : askPasswordMasked(&m_tools.window());
    return typed && *typed == password;
}

void SetupPageSteps::mnuSetup()
{
    // Nothing happens when the setup page is already on show or access is refused.
    if (m_line.pageOnShow(session::Page::Setup) || !setupAccessGranted())
        return;
    // The return page changes only when the recorder or editor page is on show; otherwise the
    // earlier value stays for Cancel to read.
    if (m_line.pageOnShow(session::Page::Recorder))
        m_line.setSetupReturnPage(session::Page::Recorder);
    else if (m_line.pageOnShow(session::Page::Editor))
        m_line.setSetupReturnPage(session::Page::Editor);
    m_script.writeBack(std::nullopt);
    // Read before the pending take is saved, because the check further down must know whether a
    // recording was running when this step began.
    const bool wasRecording = m_recorder.isRecording();
    m_takes.savePendingTake();
    // Refreshed after the save, so the count includes the take just written.
    showRecordProgress(ui, m_line.projectFolder());
    m_session.showPage(session::Page::Recorder, false);
    QWidget &setup = ui.pageFrame(session::Page::Setup);
    if (auto *frame = qobject_cast<QFrame *>(&setup)) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
    }
    const QRect outer = m_tools.window().frameGeometry();
    // Centres the frame in the window's outer frame. For example, an outer size of 1200x800 with a
    // 600x400 frame moves it to (300, 200).
    setup.move((outer.width() - setup.width()) / 2, (outer.height() - setup.height()) / 2);
    // Runs after the move because it places the buttons relative to the frame's new position.
    placeButtonsForSetup();
    // Test recordings on the setup page are never a line's take.
    m_session.openSetup();
    m_session.showPage(session::Page::Setup, true);
    m_meters.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Setup"));
    // A recording the step had to end leaves the page's own idle buttons, not its Stop.
    if (wasRecording)
        m_tools.Buttons_frRecorder(patterns::SetupIdle);
    ui.cbStartRecord->show();
    // Remembered so Save can tell whether the scale changed while the page was open; 0 means the
    // page has not been opened.
    m_scalingAtSetup = m_script.options().scaling;
}

// Puts each button 832 px right of the frame's corner and 265 or 310 px below it, 700 twips wide,
// raised above the frame. Pause goes to x 15000, out of view, and Start Play is placed but hidden;
// restoreRecorderButtons undoes all of this.
void SetupPageSteps::placeButtonsForSetup()
{
    const QPoint panel = ui.pageFrame(session::Page::Setup).pos();
    const int width = Twips_To_Pixels(700, false);
    const auto place = [&](QPushButton *button, int below) {
        button->setGeometry(panel.x() + 832, panel.y() + below, width, button->height());
        button->raise();
    };
    place(ui.cbStartRecord, 265);
    ui.cbPauseRecord->move(15000, ui.cbPauseRecord->y());
    place(ui.cbStopRecord, 265);
    place(ui.cbRecorderStartPlay, 310);
    ui.cbRecorderStartPlay->hide();
    place(ui.cbRecorderStopPlay, 310);
}

// A visible Stop button is taken as a running recording or playback. Either one refuses the step
// with a message.
bool SetupPageSteps::refuseWhileBusy()
{
    if (!ui.cbStopRecord->isHidden()) {
        m_tools.message(QStringLiteral("Stop Recording first!"), QStringLiteral("Recording Not Complete!"), true);
        return true;
    }
    if (!ui.cbRecorderStopPlay->isHidden()) {
        m_tools.message(QStringLiteral("Stop Playback first!"), QStringLiteral("PlayBack Not Complete!"), true);
        return true;
    }
    return false;
}

void SetupPageSteps::cbSaveSetupData_Click()
{
    const int scaling = m_script.options().scaling;
    // Runs before the busy and validation checks and updates the remembered scale, so the notice
    // is shown once even if this save is then refused and retried.
    if (m_scalingAtSetup != 0 && m_scalingAtSetup != scaling) {
        m_scalingAtSetup = scaling;
        m_tools.message(QStringLiteral("The new scale will be effective next time Orvane is launched."));
    }
    if (refuseWhileBusy())
        return;
    if (ui.cbxInputDevices->currentText().isEmpty() || ui.cbxOutputDevices->currentText().isEmpty()) {
        m_tools.message(QStringLiteral("Input and Output devices cannot be blank!"));
        return;
    }
    // Every check that can refuse runs before any row is written, so a refused
    // save leaves the three rows as they were.
    const bool asSaved = ui.opInitialOutputVolume[0]->isChecked();
    // Red marks a bad volume. White is set back only when the typed field is in use.
    const auto volume = initialVolumeField(asSaved, ui.sdrOutputVolume->value(), ui.txbInitialOutputVolume->text());
    if (!volume) {
        m_tools.message(QStringLiteral("Value must be an integer from 0 to 100"), QStringLiteral("Incorrect Value!"), true);
        setBackground(ui.txbInitialOutputVolume, "#FF0000");
        return;
    }
    if (!asSaved)
        setBackground(ui.txbInitialOutputVolume, "#FFFFFF");

    // Rows this page has no controls for come from the script's options. An option group with
    // nothing chosen stores 0. stereo and audioClipAuto are 0 when their first button is checked.
    const studio::ScriptSetupValues script = m_script.options().rows;
    SetupPageValues page;
    page.numberCells = script.numberCells;
    page.wavEditor = script.wavEditor;
    page.cellWidth = script.cellWidth;
    page.cellAlignment = script.cellAlignment;
    page.textAlignment = script.textAlignment;
    page.password = script.password;
    page.backUpWavFile = script.backUpWavFile;
    page.wavEditorPath = script.wavEditorPath;
    page.inputDevice = ui.cbxInputDevices->currentText();
    page.inputChannel = ui.cbxInputChannels->currentText();
    page.frequency = widgets::chosenOption(ui.opFrequency).value_or(0);
    page.sampleFormat = widgets::chosenOption(ui.opRate).value_or(0);
    page.stereo = ui.opChannel[0]->isChecked() ? 0 : 1;
    page.outputDevice = ui.cbxOutputDevices->currentText();
    page.outputChannel = ui.cbxOutputChannels->currentText();
    page.initialVolume = *volume;
    page.autoDelay = ui.sdrAutoDelay->value();
    page.comments = script.comments;
    page.tagFile = script.tagFile;
    page.tagByRenaming = script.tagByRenaming;
    page.audioClipAuto = ui.opAudioClip[0]->isChecked() ? 0 : 1;
    page.playTempo = ui.sdrPlayTempo->value();
    page.scaling = scaling;
    // A refused save stays on the page with what was chosen; nothing ends the program.
    if (auto written = m_db.updateAdminRows(setupRows(page)); !written) {
        m_tools.message(shell::databaseRefusalText(m_db.path(), written.error(),
                                                  QStringLiteral("The set-up stays on the page; save it again once the "
                                                                 "database takes it.")));
        return;
    }

    m_script.setupSaved();
    // Saved devices are the stored ones: the lists lose their warning colour.
    for (QComboBox *list : {ui.cbxInputDevices, ui.cbxInputChannels, ui.cbxOutputDevices, ui.cbxOutputChannels})
        list->setStyleSheet(QStringLiteral("QComboBox { background-color: #FFFFFF; }"));
    // Leaves the page the way Cancel does. Cancel's busy check passes again here, since nothing
    // has changed.
    cbCancelSetupData_Click();
}

void SetupPageSteps::cbCancelSetupData_Click()
{
    if (refuseWhileBusy())
        return;
    // The page goes back to the editor only when that was the return page and the editor is still
    // on show. The meter layout follows the return page alone.
    const bool backToEditor = m_line.setupReturnPage() == session::Page::Editor;
    m_session.closeSetup(backToEditor && m_line.pageOnShow(session::Page::Editor)
                             ? session::Page::Editor
                             : session::Page::Recorder);
    m_session.showPage(session::Page::Setup, false);
    if (backToEditor)
        m_meters.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Editor"));
    else
        m_meters.frVUMeter_Show(QStringLiteral("Recorder"), QStringLiteral("Recorder"));
    restoreRecorderButtons();
    m_modes.selectRecordMode();
    if (ui.chAutoRecord->isChecked())
        ui.chAutoRecord->setChecked(false);
    m_session.showPage(session::Page::Recorder, true);
}

// Undoes placeButtonsForSetup using twips scaled by ui.scale. At scale 1.2, left is 12450*1.2-750
// = 14190 twips and the top of Start is 3500*1.2 = 4200 twips. The 750 offset and the 1500 width
// are not scaled. The pause buttons get their x back and keep their y.
void SetupPageSteps::restoreRecorderButtons()
{
    const double s = ui.scale;
    const int left = Twips_To_Pixels(int(12450 * s) - 750, false);
    const int width = Twips_To_Pixels(1500, false);
    const auto place = [&](QPushButton *button, int topTwips) {
        button->setGeometry(left, Twips_To_Pixels(int(topTwips * s), true), width, button->height());
    };
    place(ui.cbStartRecord, 3500);
    place(ui.cbStopRecord, 3500);
    place(ui.cbRecorderStartPlay, 4740);
    place(ui.cbRecorderStopPlay, 4740);
    ui.cbPauseRecord->move(left, ui.cbPauseRecord->y());
    ui.cbRecorderPausePlay->move(left, ui.cbRecorderPausePlay->y());
}

} // namespace orv::audio
