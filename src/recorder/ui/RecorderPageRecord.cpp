// Recording a take with the four record buttons, and the recorder's events.
#include "recorder/ui/RecorderPage.h"

#include "recorder/ui/EditorPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/ui/VuMeter.h"
#include "shell/core/AppState.h"
#include "studio/ui/OptionGroups.h"
#include "studio/ui/frmMain.h"
#include "recorder/core/RecordingFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace orv::audio {

void RecorderPage::Set_Output_Format_And_Encode_Mode()
{
    if (const auto format = studio::chosenOption(m_window->opRate))
        m_recorder.setSampleFormat(*format);
}

void RecorderPage::cbStartRecord_Click()
{
    studio::frmMain &w = *m_window;
    w.frVUMeterRecorder->show();
    w.frVUMeterPlayer->hide();
    Set_Output_Format_And_Encode_Mode();
    if (const auto frequency = studio::chosenOption(w.opFrequency))
        m_recorder.setSampleRate(take::frequencyHz(*frequency));
    m_recorder.setChannels(take::channelCount(w.opChannel[0]->isChecked()));
    const bool onRecorderPage = pageShown(w.frRecorder);
    const bool onSetupPage = pageShown(w.frSetup);
    const bool onEditorPage = !onRecorderPage && !onSetupPage && pageShown(w.frEditor);
    // A recording never starts under a playback: its end would show the idle buttons
    // and hide the Stop of the running recording. An earlier recording whose save
    // failed is saved first, or this one is not started.
    const bool earlierWaiting = m_session.savePending();
    if (Status ready = m_session.prepareRecording(takeFormat(), tagByRenaming()); !ready) {
        earlierWaiting ? refuseSave(ready.reason()) : message(ready.reason());
        return;
    }
    if (onRecorderPage || onSetupPage)
        m_recorder.setRecordingMode(0);
    else if (onEditorPage)
        m_editorPage->setRecordingMode();

    const int device = w.cbxInputDevices->currentIndex();
    const int entry = w.cbxInputChannels->currentIndex();
    const int started = m_recorder.getInputDeviceType(device) == 1
                            ? m_recorder.startRecordingFromAsioDevice(device, 2 * entry, 2)
                            : m_recorder.startRecordingFromDevice(device, entry);
    if (started != 0) {
        refuseStart();
        return;
    }
    if (onRecorderPage)
        Buttons_frRecorder(m_session.mode() == take::Mode::Automatic ? patterns::RecorderRecordingAuto
                                                                     : patterns::RecorderRecordingManual);
    else if (onSetupPage)
        Buttons_frRecorder(patterns::SetupRecording);
    else if (onEditorPage)
        m_editorPage->Buttons_frEditor(patterns::EditorRecording);
    w.cbStopRecord->setFocus();
    m_session.recordingStarted();
}

void RecorderPage::refuseStart()
{
    message(QStringLiteral("Cannot start recording: probably a parameter is not compatible with the current "
                           "resample format or the chosen input device is not accessible"));
}

// The device refused after the start had returned: the page takes back what the
// start did, so nothing shows a recording that never ran.
void RecorderPage::ASR_RecordingStartFailed()
{
    m_session.recordingStopped(false);
    if (pageShown(m_window->frSetup) || pageShown(m_window->frRecorder))
        restoreIdleButtons();
    else if (pageShown(m_window->frEditor))
        m_editorPage->recordingStopped();
    refuseStart();
}

void RecorderPage::cbPauseRecord_Click()
{
    m_recorder.pauseRecording();
    m_window->cbPauseRecord->hide();
    m_window->cbResumeRecord->show();
}

void RecorderPage::cbResumeRecord_Click()
{
    m_recorder.resumeRecording();
    m_window->cbPauseRecord->show();
    m_window->cbResumeRecord->hide();
}

void RecorderPage::cbStopRecord_Click()
{
    studio::frmMain &w = *m_window;
    m_recorder.stopRecording();
    // The setup page lies over the editor page when it was opened from there, so it
    // is asked first: its test buttons are the ones on show.
    if (pageShown(w.frSetup)) {
        Buttons_frRecorder(patterns::SetupIdle);
        w.cbRecorderStartPlay->setFocus();
    } else if (pageShown(w.frEditor)) {
        m_editorPage->recordingStopped();
    }
    if (w.opAudioClip[1]->isChecked())
        resetPeakLamps();
}

void RecorderPage::ASR_RecordingStopped(int result)
{
    studio::frmMain &w = *m_window;
    m_recorderMeters[0]->setMeterValue(0);
    m_recorderMeters[1]->setMeterValue(0);
    // A failed sound is never kept as the line's take: the next move must not save it.
    const bool lineTake = m_session.recordingStopped(result == 1);
    if (result != 1) {
        message(QStringLiteral("Recording session failed due to error ") + QString::number(m_recorder.getLastError()));
        restoreIdleButtons();
        return;
    }
    if (m_session.page() == take::Page::Editor)
        m_session.editChanged(m_recorder.currentSound());
    if (!lineTake)
        return;
    m_advanceAfterExport = true;
    if (!saveRecording())
        return;
    w.txbRecordFlag[studio::kCurrentCell]->show();
    if (m_session.mode() == take::Mode::Record) {
        w.cbEdit->setEnabled(true);
        w.cbTagFile->setEnabled(true);
    }
}

void RecorderPage::restoreIdleButtons()
{
    studio::frmMain &w = *m_window;
    if (pageShown(w.frSetup))
        Buttons_frRecorder(patterns::SetupIdle);
    else if (pageShown(w.frRecorder))
        Buttons_frRecorder(m_session.mode() == take::Mode::Automatic ? patterns::RecorderAutoIdle : patterns::RecorderIdle);
}

void RecorderPage::ASR_RecordingFinalizationDone()
{
    // A test recording on the setup page stays there, also over the editor page.
    if (pageShown(m_window->frEditor) && !pageShown(m_window->frSetup))
        m_tmrASRRecordingFinalizationDone.start();
}

void RecorderPage::tmrASRRecordingFinalizationDone_Timer()
{
    m_tmrASRRecordingFinalizationDone.stop();
    WaveformModel &analyzer = m_recorder.waveformAnalyzer();
    WaveformSettings settings = analyzer.getSettings();
    settings.resolutionCode = take::analyzerResolution(m_recorder.getDuration());
    analyzer.setSettings(settings);
    analyzer.analyze();
    if (m_blEditorLoading)
        m_blEditorLoading = false;
    else
        m_editorPage->frEditor_Edited(true);
}

void RecorderPage::ASR_RecordingDuration(qint64 ms)
{
    m_window->txbDuration[studio::kCurrentCell]->setText(Recorder::formatTime(ms));
}

void RecorderPage::ASR_WaveAnalysisDone()
{
    m_tmrASRWaveAnalysisDone.start();
}

bool RecorderPage::blCameFromEditor() const
{
    const SoundPtr held = m_recorder.currentSound();
    return held && held == m_soundFromEditor.lock();
}

void RecorderPage::tmrASRWaveAnalysisDone_Timer()
{
    m_tmrASRWaveAnalysisDone.stop();
    m_recorder.waveformAnalyzer().displayRange(0, -1);
    if (blCameFromEditor())
        return;
    if (pageShown(m_window->frSetup))
        return;
    m_editor.setLoadMode(0);
    m_editor.loadSoundFromRecorder(m_recorder);
}

} // namespace orv::audio
