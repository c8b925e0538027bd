// Connects frmMain's audio controls and the audio controls' events to the steps
// that answer them.
#include "recorder/ui/RecorderPage.h"

#include "recorder/ui/LoadFailure.h"
#include "audio/codec/SoundFile.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorLog.h"
#include "studio/ui/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace orv::audio {

// Each button's clicked goes to a step with no arguments, so the checked flag is dropped. The
// recorder, session, players and the three one-shot timers are then tied to their handlers.
void RecorderPage::wireControls()
{
    studio::frmMain &w = *m_window;
    const auto onClick = [this](QPushButton *button, void (RecorderPage::*step)()) {
        connect(button, &QPushButton::clicked, this, step);
    };
    onClick(w.cbStartRecord, &RecorderPage::cbStartRecord_Click);
    onClick(w.cbPauseRecord, &RecorderPage::cbPauseRecord_Click);
    onClick(w.cbResumeRecord, &RecorderPage::cbResumeRecord_Click);
    onClick(w.cbStopRecord, &RecorderPage::cbStopRecord_Click);
    onClick(w.cbRecorderStartPlay, &RecorderPage::cbRecorderStartPlay_Click);
    onClick(w.cbRecorderPausePlay, &RecorderPage::cbRecorderPausePlay_Click);
    onClick(w.cbRecorderResumePlay, &RecorderPage::cbRecorderResumePlay_Click);
    onClick(w.cbRecorderStopPlay, &RecorderPage::cbRecorderStopPlay_Click);
    onClick(w.cbAutoReRecord, &RecorderPage::cbAutoReRecord_Click);
    onClick(w.cbInputControlPanel, &RecorderPage::cbInputControlPanel_Click);
    onClick(w.cbSaveSetupData, &RecorderPage::cbSaveSetupData_Click);
    onClick(w.cbCancelSetupData, &RecorderPage::cbCancelSetupData_Click);
    // toggled fires on checking and on unchecking, so chAutoRecord_Click runs for either change.
    connect(w.chAutoRecord, &QCheckBox::toggled, this, [this] { chAutoRecord_Click(); });
    // Switching from button 0 to 1 emits toggled(false) on 0 and toggled(true) on 1. The chosen
    // test means only opRecordReview_Click(1) runs.
    for (int index = 0; index < 2; ++index)
        connect(w.opRecordReview[index], &QRadioButton::toggled, this, [this, index](bool chosen) {
            if (chosen)
                opRecordReview_Click(index);
        });
    // valueChanged also fires when the value is set in code, not only when the user drags.
    connect(w.sdrAutoDelay, &QSlider::valueChanged, this, [this] { sdrAutoDelay_Scroll(); });
    connect(w.sdrPlayTempo, &QSlider::valueChanged, this, [this] { sdrPlayTempo_Scroll(); });
    connect(w.sdrOutputVolume, &QSlider::valueChanged, this, [this] { sdrOutputVolume_Scroll(); });
    // The progress bar has no click signal, so its presses are caught in eventFilter.
    w.pbRecordProgress->installEventFilter(this);

    connect(&m_recorder, &Recorder::RecordingStopped, this, &RecorderPage::ASR_RecordingStopped);
    connect(&m_recorder, &Recorder::RecordingStartFailed, this, &RecorderPage::ASR_RecordingStartFailed);
    connect(&m_recorder, &Recorder::RecordingFinalizationDone, this, &RecorderPage::ASR_RecordingFinalizationDone);
    connect(&m_recorder, &Recorder::RecordingDuration, this, &RecorderPage::ASR_RecordingDuration);
    connect(&m_recorder, &Recorder::WaveAnalysisDone, this, &RecorderPage::ASR_WaveAnalysisDone);
    // takeSaved writes the Duration only when the saved file is the current line's, then refreshes
    // the progress.
    connect(&m_session, &take::TakeSession::saved, this, &RecorderPage::takeSaved);
    // Each timer's handler runs the step that follows a recorder or player event, after that
    // event's handler has returned.
    connect(&m_tmrASRRecordingFinalizationDone, &QTimer::timeout, this,
            &RecorderPage::tmrASRRecordingFinalizationDone_Timer);
    connect(&m_tmrASRWaveAnalysisDone, &QTimer::timeout, this, &RecorderPage::tmrASRWaveAnalysisDone_Timer);
    connect(&m_tmrASRSoundExportDone, &QTimer::timeout, this, &RecorderPage::tmrASRSoundExportDone_Timer);

    connect(&m_players, &PlayerBank::SoundPlaying, this, &RecorderPage::DJS_SoundPlaying);
    connect(&m_players, &PlayerBank::SoundStopped, this, &RecorderPage::DJS_SoundStopped);
    connect(&m_players, &PlayerBank::SoundDone, this, &RecorderPage::DJS_SoundDone);
    connect(&m_tmrDJSPlayDone, &QTimer::timeout, this, &RecorderPage::tmrDJSPlayDone_Timer);
}

bool RecorderPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on the progress bar are acted on. The base eventFilter returns false, so the
    // press still reaches the bar.
    if (m_window && watched == m_window->pbRecordProgress && event->type() == QEvent::MouseButtonPress)
        pbRecordProgress_MouseDown(static_cast<QMouseEvent *>(event)->modifiers());
    return QObject::eventFilter(watched, event);
}

// The index is ignored; the current cell is always used. blOutsideEditor is cleared only after the
// length is read and stored, so a failed read or store keeps it set and the next click tries
// again.
void RecorderPage::txbDuration_Click(int)
{
    shell::AppState &state = shell::appState();
    // Only a take handed to an outside editor can have a new length.
    if (!state.blOutsideEditor)
        return;
    const auto take = m_session.existingTake();
    // With no existing take the result is a failure, so the message below names the session's file
    // and kNoSuchFile instead of a read error.
    auto sound = take ? readSoundFile(take->toStdString()) : Result<Sound>(fail("no take"));
    if (!sound) {
        message(cannotLoadFile(take.value_or(m_session.fileName()),
                               take ? sound.reason() : kNoSuchFile));
        return;
    }
    QLineEdit *duration = m_window->txbDuration[studio::kCurrentCell];
    duration->setText(Recorder::formatTime(sound->durationMs()));
    // The box's own text is stored, so the box and the stored Duration agree.
    if (auto stored = m_durations.storeDuration(m_session.fileName(), duration->text()); !stored) {
        message(stored.reason());
        return;
    }
    state.blOutsideEditor = false;
}

} // namespace orv::audio
