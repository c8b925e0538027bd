// The editor control's events on the editor page (status, analysis, selection, the
// hand-over of each edit to the recorder) and the transport on player 1.
#include "recorder/ui/EditorPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/ui/TakeRecorder.h"
#include "recorder/core/TakeSession.h"
#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"
#include "widgets/RichCell.h"
#include "studio/ui/ScriptSide.h"
#include "recorder/controls/WaveformAnalysis.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace orv::audio {

namespace {

// Shown in the selection labels when nothing is selected, and in the position box after a player
// is released.
const QString kNoTime = QStringLiteral("00:00.000");

} // namespace

// The editor's started, percent and done signals for loading, analysis and editing drive the
// status label and the progress bar. The handlers for loading done and analysis done only start a
// timer. Each timer handler stops its own timer, so the follow-up work runs once, from the event
// loop, after the editor's signal has returned. The first int of SoundEditPerc is ignored.
void EditorPage::wireEditorEvents()
{
    connect(&m_edt, &SoundEditor::SoundLoadingStarted, this, &EditorPage::EDT_SoundLoadingStarted);
    connect(&m_edt, &SoundEditor::SoundLoadingPerc, this,
            [this](int percent) { showProgress(QStringLiteral("Status: Loading... "), percent); });
    connect(&m_edt, &SoundEditor::SoundLoadingDone, this, &EditorPage::EDT_SoundLoadingDone);
    connect(&m_edt, &SoundEditor::WaveAnalysisStart, this, &EditorPage::EDT_WaveAnalysisStart);
    connect(&m_edt, &SoundEditor::WaveAnalysisPerc, this,
            [this](int percent) { showProgress(QStringLiteral("Status: Analyzing waveform... "), percent); });
    connect(&m_edt, &SoundEditor::WaveAnalysisDone, this, &EditorPage::EDT_WaveAnalysisDone);
    connect(&m_edt.waveformAnalyzer(), &WaveformModel::selectionChanged, this,
            &EditorPage::EDT_WaveAnalyzerSelectionChange);
    connect(&m_edt, &SoundEditor::SoundEditStarted, this, &EditorPage::EDT_SoundEditStarted);
    connect(&m_edt, &SoundEditor::SoundEditPerc, this,
            [this](int, int percent) { showProgress(QStringLiteral("Status: Editing... "), percent); });
    connect(&m_edt, &SoundEditor::SoundEditDone, this, &EditorPage::EDT_SoundEditDone);
    connect(&m_tmrEDTSoundLoadingDone, &QTimer::timeout, this, &EditorPage::tmrEDTSoundLoadingDone_Timer);
    connect(&m_tmrEDTWaveAnalysisDone, &QTimer::timeout, this, &EditorPage::tmrEDTWaveAnalysisDone_Timer);
    connect(&m_tmrEDTSoundEditDone, &QTimer::timeout, this, &EditorPage::tmrEDTSoundEditDone_Timer);
}

// repaint draws the label at once instead of waiting for the event loop, so the text shows even
// while long work runs.
void EditorPage::showStatus(const QString &text)
{
    lbStatus->setText(text);
    lbStatus->repaint();
}

void EditorPage::showProgress(const QString &text, int percent)
{
    // Only a new percentage is drawn.
    if (pbStatus->value() == percent)
        return;
    // Each started handler sets the bar to 0 and already shows "0%", so a first 0% report is
    // skipped.
    pbStatus->show();
    pbStatus->setValue(percent);
    pbStatus->repaint();
    showStatus(text + QString::number(percent) + QLatin1Char('%'));
}

void EditorPage::EDT_SoundLoadingStarted()
{
    showStatus(QStringLiteral("Status: Loading... 0%"));
    pbStatus->setValue(0);
    pbStatus->show();
}

// While analysis is awaited the label turns red and widens to 3855 twips; EDT_WaveAnalysisStart
// clears the colour and narrows it back to 1455. A result of 0 is a failure: the editor's error
// number is shown and the sound is closed. The timer starts on either result.
void EditorPage::EDT_SoundLoadingDone(int result)
{
    lbStatus->setStyleSheet(QStringLiteral("background-color: #FF0000;"));
    lbStatus->resize(widgets::Twips_To_Pixels(3855, false), lbStatus->height());
    showStatus(QStringLiteral("Status: Waiting for Waveform Analysis..."));
    pbStatus->hide();
    if (result == 0) {
        m_tools.message(QStringLiteral("Cannot complete the operation due to the following error: ")
                + QString::number(m_edt.getLastError()));
        m_edt.closeSound();
    }
    m_tmrEDTSoundLoadingDone.start();
}

// The expected-batch flag is cleared before startEditDone, so one batch result is handed on only
// once.
void EditorPage::tmrEDTSoundLoadingDone_Timer()
{
    m_tmrEDTSoundLoadingDone.stop();
    analyseWaveform(m_edt.waveformAnalyzer(), m_edt.getDuration());
    // A batch result counts as an edit.
    if (take::TakeSession &session = m_session; session.batchResultExpected()) {
        session.setBatchResultExpected(false);
        startEditDone();
    }
}

void EditorPage::EDT_WaveAnalysisStart()
{
    lbStatus->setStyleSheet(QString());
    lbStatus->resize(widgets::Twips_To_Pixels(1455, false), lbStatus->height());
    showStatus(QStringLiteral("Status: Analyzing waveform..."));
    pbStatus->setValue(0);
    pbStatus->show();
}

// Start play is enabled as soon as analysis ends. The view reset happens afterwards in the timer
// handler.
void EditorPage::EDT_WaveAnalysisDone()
{
    m_tmrEDTWaveAnalysisDone.start();
    pbStatus->hide();
    showStatus(QStringLiteral("Status: Idle"));
    cbEditorStartPlay->setEnabled(true);
}

// Shows the range 0 to -1, the same pair that select all uses. Location play stays off until a
// selection change turns it back on, and focus moves only when the page is shown.
void EditorPage::tmrEDTWaveAnalysisDone_Timer()
{
    m_tmrEDTWaveAnalysisDone.stop();
    m_edt.waveformAnalyzer().displayRange(0, -1);
    ui.txbEditorDuration->setText(m_edt.formatDuration());
    cbEditorLocationPlay->setEnabled(false);
    if (shown())
        cbEditorStartPlay->setFocus();
}

// A location needs begin of at least 1, and a selection needs a length of at least 1. For example,
// begin 0 and end 0 turn both groups off, while begin 500 and end 500 enable only the location
// buttons. Without a selection, only selection play is disabled and the other buttons keep their
// state. The begin is stored in either case.
void EditorPage::EDT_WaveAnalyzerSelectionChange(int available, qint64 begin, qint64 end)
{
    if (available == 1) {
        m_blLocationAvailable = begin >= 1;
        for (QPushButton *control : {cbEditorLocationPlay, cbInsertLocation})
            control->setEnabled(m_blLocationAvailable);
        m_blSelectionAvailable = end - begin >= 1;
        for (QPushButton *control : {cbCopy, cbCut, cbEditorSelectionPlay, cbCroptoSelection, cbDeleteSelection,
                                     cbFlattenSelection, cbZoomSelection})
            control->setEnabled(m_blSelectionAvailable);
        LabelSelectionBegin->setText(SoundEditor::formatTime(begin));
        LabelSelectionEnd->setText(SoundEditor::formatTime(end));
        LabelSelectionDuration->setText(SoundEditor::formatTime(end - begin));
    } else {
        cbEditorSelectionPlay->setEnabled(false);
        for (QLabel *label : {LabelSelectionBegin, LabelSelectionEnd, LabelSelectionDuration})
            label->setText(kNoTime);
    }
    m_nSelectionBegin = begin;
}

void EditorPage::EDT_SoundEditStarted()
{
    showStatus(QStringLiteral("Status: Editing...  0%"));
    pbStatus->setValue(0);
    pbStatus->show();
}

// Only result 1 hands the edit on. Any other result just returns the status to idle.
void EditorPage::EDT_SoundEditDone(int, int result)
{
    showStatus(QStringLiteral("Status: Idle"));
    pbStatus->hide();
    if (result == 1)
        startEditDone();
}

// The timer stops itself first, so one start gives one hand-over.
void EditorPage::tmrEDTSoundEditDone_Timer()
{
    m_tmrEDTSoundEditDone.stop();
    // An edit announces itself twice (its command and the editor's done event); the
    // second finds the recorder already holding the edited sound.
    // A take still being put together is a recording, never the edited sound.
    const SoundPtr edited = m_edt.currentSound();
    const PendingSound held = m_asr.heldSound();
    if (edited && held.ready() && edited == held.get())
        return;
    // The recorder gets the edited sound. When loadSoundFromEditor returns 0, the take recorder is
    // also given the sound that was current when this handler began. The session and the frame's
    // edited state follow in both cases.
    m_edt.waveformAnalyzer().analyze();
    m_asr.setRecordingMode(0);
    if (m_asr.loadSoundFromEditor(m_edt) == 0)
        m_takes.soundFromEditor(edited);
    m_session.editChanged(m_edt.currentSound());
    frEditor_Edited(true);
}

// The player meters replace the recorder meters, and the editor's sound is loaded into player 1
// before the mode is checked. "Start" plays everything. Any other mode needs an available
// selection, or it returns with nothing played. "Location" plays from the selection's begin with
// end -1, and other modes play from begin to end. The mode is kept so playbackEnded can return
// focus.
void EditorPage::playFrom(const QString &mode)
{
    ui.frVUMeterRecorder->hide();
    ui.frVUMeterPlayer->show();
    m_stgPlayMode = mode;
    m_djs.loadSoundFromEditor(1, m_edt);
    int refused = 0;
    if (mode == QLatin1String("Start")) {
        refused = m_djs.play(1);
    } else {
        const WaveformSelection selection = m_edt.waveformAnalyzer().getSelection();
        if (selection.available != 1)
            return;
        refused = m_djs.playRange(1, selection.begin, mode == QLatin1String("Location") ? -1 : selection.end);
    }
    // Nothing plays: the user reads why, as on the recorder page.
    if (refused != 0)
        m_tools.refused(m_djs.getLastError(), m_djs.lastError());
}

// Pause and resume swap which button is visible, so only one of them shows at a time.
void EditorPage::cbEditorPausePlay_Click()
{
    m_djs.pause(1);
    cbEditorPausePlay->hide();
    cbEditorResumePlay->show();
    cbEditorResumePlay->setFocus();
}

void EditorPage::cbEditorResumePlay_Click()
{
    m_djs.resume(1);
    cbEditorPausePlay->show();
    cbEditorResumePlay->hide();
}

void EditorPage::txbJump_Change()
{
    bool number = false;
    // The step applies to player 1, the editor's player.
    const float step = txbJump->text().toFloat(&number);
    // A box being retyped keeps the last step.
    if (number)
        m_djs.setSeekStep(1, step);
}

void EditorPage::playerStarted()
{
    m_edt.waveformAnalyzer().showPositionLine(0, true);
    Buttons_frEditor(patterns::EditorPlaying);
    cbEditorStopPlay->setFocus();
}

void EditorPage::playerPosition(qint64 lineMs, const QString &text)
{
    txbEditorPosition->setText(text);
    m_edt.waveformAnalyzer().setPositionLine(0, lineMs);
}

// The position text is reset for any player, but the editor's line is hidden only for player 1.
void EditorPage::playerReleased(int player)
{
    txbEditorPosition->setText(kNoTime);
    if (player == 1)
        m_edt.waveformAnalyzer().showPositionLine(0, false);
}

// After the idle pattern, the location and selection play buttons are re-enabled from the stored
// availability flags. Focus goes back to the button of the last play mode if that button is
// enabled; an unknown mode gets no focus.
void EditorPage::playbackEnded()
{
    Buttons_frEditor(patterns::EditorIdle);
    if (m_blLocationAvailable)
        cbEditorLocationPlay->setEnabled(true);
    if (m_blSelectionAvailable)
        cbEditorSelectionPlay->setEnabled(true);
    QPushButton *last = m_stgPlayMode == QLatin1String("Start")      ? cbEditorStartPlay
                        : m_stgPlayMode == QLatin1String("Location") ? cbEditorLocationPlay
                        : m_stgPlayMode == QLatin1String("Selection") ? cbEditorSelectionPlay
                                                                       : nullptr;
    if (last && last->isEnabled())
        last->setFocus();
}

void EditorPage::recordingStarted()
{
    Buttons_frEditor(patterns::EditorRecording);
}

void EditorPage::recordingStopped()
{
    Buttons_frEditor(patterns::EditorIdle);
    cbEditorStartPlay->setFocus();
}

} // namespace orv::audio
