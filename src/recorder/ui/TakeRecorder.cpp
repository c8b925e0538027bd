#include "recorder/ui/TakeRecorder.h"

#include "recorder/ui/DraftsAtStart.h"
#include "recorder/ui/MeterPanel.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SoundEditor.h"
#include "recorder/core/RecordingFormat.h"
#include "recorder/core/TakeSession.h"
#include "widgets/Controls.h"
#include "widgets/OptionGroups.h"
#include "widgets/Pixels.h"
#include "recorder/controls/AudioControls.h"
#include "recorder/controls/WaveformAnalysis.h"
#include "studio/ui/ScriptSide.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>

#include <utility>

namespace orv::audio {

namespace {

// A step that follows an event runs on the next turn of the event loop, once the
// handler of the event has returned; it waits for nothing else.
void oneShot(QTimer &timer)
{
    timer.setInterval(0);
    timer.setSingleShot(true);
}

} // namespace

TakeRecorder::TakeRecorder(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                           take::TakeSession &session, Recorder &recorder, PlayerBank &players, SoundEditor &editor,
                           MeterPanel &meters, PageTools tools)
    : ui(controls), m_script(script), m_line(line), m_session(session), m_recorder(recorder), m_players(players),
      m_editor(editor), m_meters(meters), m_tools(tools)
{
    oneShot(m_tmrASRRecordingFinalizationDone);
    oneShot(m_tmrASRWaveAnalysisDone);
    oneShot(m_tmrASRSoundExportDone);
}

void TakeRecorder::wire()
{
    const auto onClick = [this](QPushButton *button, void (TakeRecorder::*step)()) {
        connect(button, &QPushButton::clicked, this, step);
    };
    onClick(ui.cbStartRecord, &TakeRecorder::cbStartRecord_Click);
    onClick(ui.cbPauseRecord, &TakeRecorder::cbPauseRecord_Click);
    onClick(ui.cbResumeRecord, &TakeRecorder::cbResumeRecord_Click);
    onClick(ui.cbStopRecord, &TakeRecorder::cbStopRecord_Click);
    connect(&m_recorder, &Recorder::RecordingStopped, this, &TakeRecorder::ASR_RecordingStopped);
    connect(&m_recorder, &Recorder::RecordingStartFailed, this, &TakeRecorder::ASR_RecordingStartFailed);
    connect(&m_recorder, &Recorder::DeviceLost, this, [this](const QString &reason) { m_tools.deviceLost(reason); });
    connect(&m_recorder, &Recorder::RecordingFinalizationDone, this, &TakeRecorder::ASR_RecordingFinalizationDone);
    connect(&m_recorder, &Recorder::RecordingDuration, this, &TakeRecorder::ASR_RecordingDuration);
    connect(&m_recorder, &Recorder::WaveAnalysisDone, this, &TakeRecorder::ASR_WaveAnalysisDone);
    connect(&m_session, &take::TakeSession::saved, this, &TakeRecorder::takeSaved);
    connect(&m_session, &take::TakeSession::recordingSaveDone, this, &TakeRecorder::recordingSaveDone);
    connect(&m_tmrASRRecordingFinalizationDone, &QTimer::timeout, this,
            &TakeRecorder::tmrASRRecordingFinalizationDone_Timer);
    connect(&m_tmrASRWaveAnalysisDone, &QTimer::timeout, this, &TakeRecorder::tmrASRWaveAnalysisDone_Timer);
    connect(&m_tmrASRSoundExportDone, &QTimer::timeout, this, &TakeRecorder::tmrASRSoundExportDone_Timer);
}

void TakeRecorder::Set_Output_Format_And_Encode_Mode()
{
    if (const auto format = widgets::chosenOption(ui.opRate))
        m_recorder.setSampleFormat(*format);
}

void TakeRecorder::cbStartRecord_Click()
{
    ui.frVUMeterRecorder->show();
    ui.frVUMeterPlayer->hide();
    Set_Output_Format_And_Encode_Mode();
    if (const auto frequency = widgets::chosenOption(ui.opFrequency))
        m_recorder.setSampleRate(take::frequencyHz(*frequency));
    m_recorder.setChannels(take::channelCount(ui.opChannel[0]->isChecked()));
    const bool onRecorderPage = m_line.pageOnShow(session::Page::Recorder);
    const bool onSetupPage = m_line.pageOnShow(session::Page::Setup);
    const bool onEditorPage = !onRecorderPage && !onSetupPage && m_line.pageOnShow(session::Page::Editor);
    // A recording never starts under a playback: its end would show the idle buttons
    // and hide the Stop of the running recording. An earlier recording whose save
    // failed is saved first, or this one is not started.
    const bool earlierWaiting = m_session.savePending();
    if (Status ready = m_session.prepareRecording(takeFormat(), tagByRenaming()); !ready) {
        earlierWaiting ? refuseSave(ready.reason()) : m_tools.message(ready.reason());
        return;
    }
    if (onRecorderPage || onSetupPage)
        m_recorder.setRecordingMode(0);
    else if (onEditorPage)
        emit editorRecordingStarting();

    m_recordingLine = m_line.fileName();
    const int device = ui.cbxInputDevices->currentIndex();
    const int entry = ui.cbxInputChannels->currentIndex();
    const int started = m_recorder.getInputDeviceType(device) == 1
                            ? m_recorder.startRecordingFromAsioDevice(device, 2 * entry, 2)
                            : m_recorder.startRecordingFromDevice(device, entry);
    if (started != 0) {
        refuseStart();
        return;
    }
    if (onRecorderPage)
        m_tools.Buttons_frRecorder(m_session.mode() == session::OperatingMode::Automatic ? patterns::RecorderRecordingAuto
                                                                     : patterns::RecorderRecordingManual);
    else if (onSetupPage)
        m_tools.Buttons_frRecorder(patterns::SetupRecording);
    else if (onEditorPage)
        emit editorRecordingStarted();
    ui.cbStopRecord->setFocus();
    m_session.recordingStarted();
}

void TakeRecorder::refuseStart()
{
    // A lost device has words of its own: what happened and what to do.
    if (m_recorder.getLastError() == int(io::ErrorCode::DeviceLost)) {
        m_tools.deviceLost(m_recorder.lastError());
        return;
    }
    m_tools.message(QStringLiteral("Cannot start recording: probably a parameter is not compatible with the current "
                           "resample format or the chosen input device is not accessible"));
}

// The device refused after the start had returned: the page takes back what the
// start did, so nothing shows a recording that never ran.
void TakeRecorder::ASR_RecordingStartFailed()
{
    m_session.recordingStopped(false);
    restoreIdleButtons();
    refuseStart();
}

void TakeRecorder::cbPauseRecord_Click()
{
    m_recorder.pauseRecording();
    ui.cbPauseRecord->hide();
    ui.cbResumeRecord->show();
}

void TakeRecorder::cbResumeRecord_Click()
{
    m_recorder.resumeRecording();
    ui.cbPauseRecord->show();
    ui.cbResumeRecord->hide();
}

void TakeRecorder::cbStopRecord_Click()
{
    m_recorder.stopRecording();
    // The setup page lies over the editor page when it was opened from there, so it
    // is asked first: its test buttons are the ones on show.
    if (m_line.pageOnShow(session::Page::Setup)) {
        m_tools.Buttons_frRecorder(patterns::SetupIdle);
        ui.cbRecorderStartPlay->setFocus();
    } else if (m_line.pageOnShow(session::Page::Editor)) {
        emit editorRecordingStopped();
    }
    if (ui.opAudioClip[1]->isChecked())
        m_meters.resetPeakLamps();
}

void TakeRecorder::ASR_RecordingStopped(int result)
{
    m_meters.clearRecorderMeters();
    // A failed sound is never kept as the line's take: the next move must not save it.
    const bool lineTake = m_session.recordingStopped(result == 1);
    if (result != 1) {
        const QString reason = m_recorder.lastError();
        m_tools.message(reason.isEmpty() ? QStringLiteral("Recording session failed due to error ") +
                                               QString::number(m_recorder.getLastError())
                                         : reason);
        restoreIdleButtons();
        return;
    }
    const QString cutShort = m_recorder.cutShortReason();
    if (!cutShort.isEmpty())
        restoreIdleButtons(); // no Stop was pressed
    if (m_session.page() == session::Page::Editor)
        m_session.editChanged(m_recorder.heldSound());
    if (lineTake) {
        // A recording cut short moves on to no other line: the user reads why first.
        m_advanceAfterExport = cutShort.isEmpty();
        // The take is written on a worker: the meters and buttons keep turning meanwhile.
        m_players.closeSound(0);
        Set_Output_Format_And_Encode_Mode();
        m_session.saveRecordingInBackground(takeFormat(), tagByRenaming());
    }
    if (!cutShort.isEmpty())
        tellCutShort(cutShort, lineTake);
}

void TakeRecorder::tellCutShort(const QString &reason, bool lineTake)
{
    const QString length = Recorder::formatTime(m_recorder.cutShortAtMs());
    const QString kept = lineTake ? QStringLiteral("It is saved as the take of line \"%1\".").arg(m_line.fileName())
                                  : QStringLiteral("The recorder holds it.");
    m_tools.message(QStringLiteral("The recording was cut short at %1, after %2 of sound: %3\n\nWhat was recorded up "
                                   "to then is kept. %4")
                        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), length, reason, kept),
                    QStringLiteral("Recording Cut Short"), true);
}

void TakeRecorder::refuseRecordingSave(const QString &reason)
{
    m_advanceAfterExport = false;
    // The box showed the recording's length while it ran; the line keeps its take.
    ui.showDuration(m_line.duration());
    refuseSave(reason);
}

void TakeRecorder::recordingSaveDone(bool ok, const QString &reason)
{
    if (!ok)
        refuseRecordingSave(reason);
    // The next step runs once this handler has returned, as after the recorder's own export.
    m_tmrASRSoundExportDone.start();
    if (!ok) {
        tellDraftsFound();
        return;
    }
    if (m_session.mode() == session::OperatingMode::Record)
        ui.cbEdit->setEnabled(true);
    tellDraftsFound();
}

void TakeRecorder::restoreIdleButtons()
{
    // The setup page lies over the editor page when it was opened from there: its
    // buttons are the ones on show.
    if (m_line.pageOnShow(session::Page::Setup))
        m_tools.Buttons_frRecorder(patterns::SetupIdle);
    else if (m_line.pageOnShow(session::Page::Recorder))
        m_tools.Buttons_frRecorder(m_session.mode() == session::OperatingMode::Automatic ? patterns::RecorderAutoIdle : patterns::RecorderIdle);
    else if (m_line.pageOnShow(session::Page::Editor))
        emit editorRecordingStopped();
}

void TakeRecorder::ASR_RecordingFinalizationDone()
{
    // A test recording on the setup page stays there, also over the editor page.
    if (m_line.pageOnShow(session::Page::Editor) && !m_line.pageOnShow(session::Page::Setup))
        m_tmrASRRecordingFinalizationDone.start();
}

void TakeRecorder::tmrASRRecordingFinalizationDone_Timer()
{
    m_tmrASRRecordingFinalizationDone.stop();
    analyseWaveform(m_recorder.waveformAnalyzer(), m_recorder.getDuration());
    if (m_blEditorLoading)
        m_blEditorLoading = false;
    else
        emit editorSoundRecorded();
}

void TakeRecorder::ASR_RecordingDuration(qint64 ms)
{
    // A length told before a move stopped the recording may arrive after it: the box
    // shows the new line's Duration then, never the recording of the line left.
    if (m_line.fileName() == m_recordingLine)
        ui.txbDuration->setText(Recorder::formatTime(ms));
    // Told as the recording's length is, a tenth of a second apart; the box opens once
    // the recorder's event has returned, and the recording runs on under it.
    if (auto refused = m_session.recordingNotWritten())
        QTimer::singleShot(0, this, [this, text = *refused] {
            m_tools.message(text, QStringLiteral("Recording Not Written!"), true);
        });
}

void TakeRecorder::ASR_WaveAnalysisDone()
{
    m_tmrASRWaveAnalysisDone.start();
}

bool TakeRecorder::blCameFromEditor() const
{
    // A take still being put together is a recording, never the editor's sound.
    const PendingSound held = m_recorder.heldSound();
    return held.ready() && held.get() && held.get() == m_soundFromEditor.lock();
}

void TakeRecorder::tmrASRWaveAnalysisDone_Timer()
{
    m_tmrASRWaveAnalysisDone.stop();
    m_recorder.waveformAnalyzer().displayRange(0, -1);
    if (blCameFromEditor())
        return;
    if (m_line.pageOnShow(session::Page::Setup))
        return;
    m_editor.setLoadMode(0);
    m_editor.loadSoundFromRecorder(m_recorder);
}

void TakeRecorder::Save_Recording()
{
    saveRecording();
}

void TakeRecorder::savePendingTake()
{
    if (m_session.savePending())
        saveRecording();
}

bool TakeRecorder::saveWaitingRecording()
{
    return m_session.savePending() && saveRecording();
}

void TakeRecorder::discardPendingTake()
{
    m_session.discardRecording();
    tellDraftsFound(); // a save on the worker may have ended meanwhile
}

WavSpec TakeRecorder::takeFormat() const
{
    const auto frequency = widgets::chosenOption(ui.opFrequency);
    return WavSpec{frequency ? take::frequencyHz(*frequency) : 0, take::channelCount(ui.opChannel[0]->isChecked()),
                   SampleFormat(m_recorder.sampleFormat())};
}

bool TakeRecorder::tagByRenaming() const
{
    return m_script.options().tagByRenaming;
}

void TakeRecorder::refuseSave(const QString &reason)
{
    // The recording stays in memory: the user can free space or fix the folder and
    // save again, so this is a message, never the end of the program.
    m_tools.message(reason, QStringLiteral("Take Not Saved!"), true);
}

bool TakeRecorder::saveRecording()
{
    m_players.closeSound(0);
    Set_Output_Format_And_Encode_Mode();
    auto saved = m_session.saveRecording(takeFormat(), tagByRenaming());
    if (!saved)
        refuseRecordingSave(saved.reason());
    // The next step runs once this handler has returned, as after the recorder's own export.
    m_tmrASRSoundExportDone.start();
    tellDraftsFound();
    return saved.ok();
}

bool TakeRecorder::saveEdit()
{
    Set_Output_Format_And_Encode_Mode();
    auto saved = m_session.saveEdit(takeFormat(), tagByRenaming());
    if (!saved)
        refuseSave(saved.reason());
    tellDraftsFound();
    return saved.ok();
}

void TakeRecorder::tellDraftsFound()
{
    tellRecoveredDrafts(&m_tools.window(), m_session.takeDraftsFound());
}

void TakeRecorder::takeSaved(const take::SavedTake &saved, const QString &fileName)
{
    m_script.takeStored(fileName, saved.duration);
    if (fileName == m_line.fileName())
        ui.showDuration(m_line.duration());
    showRecordProgress(ui, m_line.projectFolder());
    if (!saved.durationWaits.isEmpty())
        m_tools.message(take::durationWaitingText(saved, fileName), QStringLiteral("Duration Not Stored"), true);
}

void TakeRecorder::tmrASRSoundExportDone_Timer()
{
    m_tmrASRSoundExportDone.stop();
    const bool advance = std::exchange(m_advanceAfterExport, false);
    // A take saved by the switch to review mode leaves the review layout as it is.
    if (m_session.mode() == session::OperatingMode::Review)
        return;
    if (m_session.mode() == session::OperatingMode::Record) {
        if (m_line.pageOnShow(session::Page::Recorder))
            m_tools.Buttons_frRecorder(patterns::RecorderIdle);
        return;
    }
    m_tools.Buttons_frRecorder(patterns::RecorderAutoIdle);
    // Only the automatic recording's own save moves on; a save made by a move or by
    // opening the setup page leaves the line where that step put it.
    if (advance)
        m_line.next();
}

} // namespace orv::audio
