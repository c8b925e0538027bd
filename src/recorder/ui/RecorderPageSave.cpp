// Saving a take as the current line's WAV file, with its back-up, its Duration and
// the recording progress; the progress bar's jump to the first line without a take.
#include "recorder/ui/RecorderPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorLog.h"
#include "studio/ui/OptionGroups.h"
#include "studio/ui/frmMain.h"
#include "recorder/core/RecordProgress.h"
#include "recorder/core/RecordingFormat.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>


namespace orv::audio {

void RecorderPage::Save_Recording()
{
    saveRecording();
}

void RecorderPage::savePendingTake()
{
    if (m_session.savePending())
        saveRecording();
}

void RecorderPage::discardPendingTake()
{
    m_session.discardRecording();
}

WavSpec RecorderPage::takeFormat()
{
    studio::frmMain &w = *m_window;
    Set_Output_Format_And_Encode_Mode();
    const auto frequency = studio::chosenOption(w.opFrequency);
    return WavSpec{frequency ? take::frequencyHz(*frequency) : 0, take::channelCount(w.opChannel[0]->isChecked()),
                   SampleFormat(m_recorder.sampleFormat())};
}

bool RecorderPage::tagByRenaming() const
{
    return m_window->opTagWAVFile[1]->isChecked();
}

void RecorderPage::refuseSave(const QString &reason)
{
    // The recording stays in memory: the user can free space or fix the folder and
    // save again, so this is a message, never the end of the program.
    message(reason, QStringLiteral("Take Not Saved!"), true);
}

bool RecorderPage::saveRecording()
{
    m_players.closeSound(0);
    auto saved = m_session.saveRecording(takeFormat(), tagByRenaming());
    if (!saved) {
        m_advanceAfterExport = false;
        refuseSave(saved.reason());
    }
    // The next step runs once this handler has returned, as after the recorder's own export.
    m_tmrASRSoundExportDone.start();
    return saved.ok();
}

bool RecorderPage::saveEdit()
{
    auto saved = m_session.saveEdit(takeFormat(), tagByRenaming());
    if (!saved)
        refuseSave(saved.reason());
    return saved.ok();
}

void RecorderPage::takeSaved(const take::SavedTake &saved, const QString &fileName)
{
    studio::frmMain &w = *m_window;
    if (fileName == w.txbFileName[studio::kCurrentCell]->text())
        w.txbDuration[studio::kCurrentCell]->setText(saved.duration);
    Record_Progress();
}

void RecorderPage::tmrASRSoundExportDone_Timer()
{
    m_tmrASRSoundExportDone.stop();
    const bool advance = std::exchange(m_advanceAfterExport, false);
    // A take saved by the switch to review mode leaves the review layout as it is.
    if (m_session.mode() == take::Mode::Review)
        return;
    if (m_session.mode() == take::Mode::Record) {
        if (pageShown(m_window->frRecorder))
            Buttons_frRecorder(patterns::RecorderIdle);
        return;
    }
    Buttons_frRecorder(patterns::RecorderAutoIdle);
    // Only the automatic recording's own save moves on; a save made by a move or by
    // opening the setup page leaves the line where that step put it.
    if (advance)
        m_window->cbNext_Click();
}

void RecorderPage::Record_Progress()
{
    studio::frmMain &w = *m_window;
    const take::RecordProgress progress = take::recordProgress(shell::appState().stgProjectFolder, w.pbRecordProgress->maximum());
    w.pbRecordProgress->setValue(progress.value);
    w.txbRecordProgress->setText(progress.text);
    w.txbRecordProgress->setStyleSheet(progress.overfull ? QStringLiteral("background-color: #FF0000;")
                                                         : QStringLiteral("background-color: #FFFFFF;"));
}

void RecorderPage::pbRecordProgress_MouseDown(Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return;
    auto lines = m_db.readScript();
    if (!lines)
        ORV_FATAL("frmMain.pbRecordProgress_MouseDown: ", lines.reason());
    QStringList names;
    for (const shell::ScriptLine &line : *lines)
        names << line.fileName;
    auto target = take::firstUnrecordedLine(shell::appState().stgProjectFolder, names);
    if (!target) {
        message(QStringLiteral("All files have been recorded!"));
        return;
    }
    m_window->Update_Script();   // the line being left keeps what was typed into it
    m_window->Populate_Cells(*target);
}

} // namespace orv::audio
