// Saving a take as the current line's WAV file, with its back-up, its Duration and
// the recording progress; the progress bar's jump to the first line without a take.
#include "audio/page/RecorderPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/take/RecordProgress.h"
#include "audio/take/RecordingFormat.h"
#include "audio/take/TakeFiles.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorLog.h"
#include "studio/ui/OptionGroups.h"
#include "studio/ui/frmMain.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <future>

namespace orv::audio {

namespace {

QString fatalText(const std::string &reason)
{
    return QString::fromStdString(reason);
}

} // namespace

void RecorderPage::Save_Recording()
{
    studio::frmMain &w = *m_window;
    const shell::AppState &state = shell::appState();
    // A move or the setup page during a recording saves the whole take: the recording
    // ends first and its full length becomes the line's Duration.
    if (m_recorder.isRecording()) {
        m_recorder.stopRecording();
        w.txbDuration[studio::kCurrentCell]->setText(Recorder::formatTime(m_recorder.getDuration()));
    }
    m_players.closeSound(0);

    const QString fileName = w.txbFileName[studio::kCurrentCell]->text();
    for (const QString &take : {state.stgWAVFile, state.stgTAGFile}) {
        if (!QFileInfo::exists(take))
            continue;
        if (auto moved = backUpTake(take, state.stgProjectFolder, fileName); !moved)
            ORV_FATAL("frmMain.Save_Recording: ", fatalText(moved.reason()));
    }
    // The Duration row is written while the take is exported: each waits on its own
    // flush to disk, and the user waits for the later of the two, not their sum.
    auto stored = std::async(std::launch::async, [this, fileName, duration = w.txbDuration[studio::kCurrentCell]->text()] {
        return m_db.updateDuration(fileName, duration);
    });
    Export_WAV();
    if (const Status written = stored.get(); !written)
        ORV_FATAL("frmMain.Save_Recording: ", fatalText(written.reason()));
    Record_Progress();
}

bool RecorderPage::Export_WAV()
{
    studio::frmMain &w = *m_window;
    const shell::AppState &state = shell::appState();
    Set_Output_Format_And_Encode_Mode();
    const auto frequency = studio::chosenOption(w.opFrequency);
    const int rate = frequency ? frequencyHz(*frequency) : 0;
    const int channels = channelCount(w.opChannel[0]->isChecked());
    const bool lineTagged = w.cbTagFile->text() == QLatin1String("Untag Audio File");
    const QString target = exportTarget(takePaths(state.stgProjectFolder, w.txbFileName[studio::kCurrentCell]->text()),
                                        lineTagged, w.opTagWAVFile[1]->isChecked());
    // The recorder writes a temporary file beside the target and renames it into
    // place; a failure comes back through its export-done event.
    return m_recorder.exportToFile(rate, channels, target) == 0;
}

void RecorderPage::ASR_SoundExportDone(int result)
{
    if (result != 1)
        message(QStringLiteral("The take could not be saved: ") + m_recorder.lastError());
    m_tmrASRSoundExportDone.start();
}

void RecorderPage::tmrASRSoundExportDone_Timer()
{
    m_tmrASRSoundExportDone.stop();
    const bool advance = std::exchange(m_advanceAfterExport, false);
    studio::frmMain &w = *m_window;
    // A take saved by the switch to review mode leaves the review layout as it is.
    if (w.opRecordReview[1]->isChecked())
        return;
    if (!w.chAutoRecord->isChecked()) {
        if (pageShown(w.frRecorder))
            Buttons_frRecorder(patterns::RecorderIdle);
        return;
    }
    Buttons_frRecorder(patterns::RecorderAutoIdle);
    // Only the automatic recording's own save moves on; a save made by a move or by
    // opening the setup page leaves the line where that step put it.
    if (advance)
        w.cbNext_Click();
}

void RecorderPage::Record_Progress()
{
    studio::frmMain &w = *m_window;
    const RecordProgress progress = recordProgress(shell::appState().stgProjectFolder, w.pbRecordProgress->maximum());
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
        ORV_FATAL("frmMain.pbRecordProgress_MouseDown: ", fatalText(lines.reason()));
    QStringList names;
    for (const shell::ScriptLine &line : *lines)
        names << line.fileName;
    auto target = firstUnrecordedLine(shell::appState().stgProjectFolder, names);
    if (!target) {
        message(QStringLiteral("All files have been recorded!"));
        return;
    }
    m_window->Update_Script();   // the line being left keeps what was typed into it
    m_window->Populate_Cells(*target);
}

} // namespace orv::audio
