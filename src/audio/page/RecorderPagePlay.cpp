// Playing the current line's take (or the recorder's sound) on player 0, the
// player's events for both players, and the review loop.
#include "audio/page/RecorderPage.h"

#include "audio/page/LoadFailure.h"
#include "audio/page/EditorPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/take/RecordProgress.h"
#include "audio/ui/VuMeter.h"
#include "shell/core/AppState.h"
#include "studio/ui/frmMain.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <chrono>
#include <thread>

namespace orv::audio {

namespace {

// Shown in the position box once a player's sound is released.
const QString kNoPosition = QStringLiteral("00:00.000");
// The waveform line trails the reported position by the output's latency.
constexpr qint64 kLineCorrectionMs = 150;

} // namespace

// Player 0 plays the recorder's own sound when the take state is Edit or Yes, and otherwise the
// line's take file; the buttons then follow the page shown and the record/review option.
void RecorderPage::cbRecorderStartPlay_Click()
{
    studio::frmMain &w = *m_window;
    w.frVUMeterRecorder->hide();
    w.frVUMeterPlayer->show();
    const QString &takeState = shell::appState().stgTakeState;
    if (takeState == QLatin1String("Edit") || takeState == QLatin1String("Yes"))
        m_players.loadSoundFromRecorder(0, m_recorder);
    else
        DJS_Load_Sound();
    m_players.play(0);
    if (pageShown(w.frRecorder))
        Buttons_frRecorder(w.opRecordReview[0]->isChecked() ? patterns::RecorderPlayingRecordMode
                                                            : patterns::RecorderPlayingReview);
    else if (pageShown(w.frSetup))
        Buttons_frRecorder(patterns::SetupPlaying);
}

void RecorderPage::DJS_Load_Sound()
{
    const shell::AppState &state = shell::appState();
    // The untagged WAV is preferred when it exists, and otherwise the tagged take is tried; a
    // failed load is only reported, and play still follows.
    const QString &path = QFileInfo::exists(state.stgWAVFile) ? state.stgWAVFile : state.stgTAGFile;
    if (m_players.loadSoundFromFile(0, path) != 0)
        message(cannotLoadFile(path, m_players.lastError()));
}

void RecorderPage::sdrPlayTempo_Scroll()
{
    const int tempo = m_window->sdrPlayTempo->value();
    // The label is looked up by name, so the tempo still reaches player 0 when no such label
    // exists.
    if (auto *label = m_window->findChild<QLabel *>(QStringLiteral("lbPlayTempo")))
        label->setText(playTempoCaption(tempo));
    m_players.setTempo(0, float(tempo));
}

void RecorderPage::cbRecorderPausePlay_Click()
{
    m_players.pause(0);
    m_window->cbRecorderPausePlay->hide();
    m_window->cbRecorderResumePlay->show();
}

void RecorderPage::cbRecorderResumePlay_Click()
{
    m_players.resume(0);
    m_window->cbRecorderPausePlay->show();
    m_window->cbRecorderResumePlay->hide();
}

void RecorderPage::cbRecorderStopPlay_Click()
{
    m_players.stop(0);
    // Stop in review mode ends the review.
    playbackEnded(&RecorderPage::selectRecordMode);
}

// Shared by Stop and by a finished sound. inReview runs only on the recorder page when
// opRecordReview[0] is unchecked. Stop passes selectRecordMode, while a finished sound passes
// reviewStep, which moves on to the next line.
void RecorderPage::playbackEnded(void (RecorderPage::*inReview)())
{
    studio::frmMain &w = *m_window;
    if (pageShown(w.frRecorder)) {
        if (w.opRecordReview[0]->isChecked())
            Buttons_frRecorder(patterns::RecorderIdle);
        else
            (this->*inReview)();
    } else if (pageShown(w.frSetup)) {
        Buttons_frRecorder(patterns::SetupIdle);
    } else if (m_editorPage && m_editorPage->shown()) {
        m_editorPage->playbackEnded();
    }
    // While opAudioClip[1] is checked, every end of playback clears the peak lamps.
    if (w.opAudioClip[1]->isChecked())
        resetPeakLamps();
}

void RecorderPage::DJS_SoundPlaying(int player)
{
    // The position timer runs only while a sound plays; releasePlayback stops it.
    m_tmrDJSPlayDone.start();
    if (player == 1)
        m_editorPage->playerStarted();
}

void RecorderPage::tmrDJSPlayDone_Timer()
{
    // When the output type is 1 the line is drawn at the reported position; otherwise it trails by
    // kLineCorrectionMs, e.g. 2000 ms is drawn at 1850.
    const bool asioOutput = m_players.getOutputDeviceType(outputDevice()) == 1;
    for (int player = 0; player < m_players.playerCount(); ++player) {
        // Only players whose status is 1 are updated.
        if (m_players.getPlayerStatus(player) != 1)
            continue;
        const qint64 line = m_players.getPosition(player) - (asioOutput ? 0 : kLineCorrectionMs);
        // Player 0 drives the recorder's position box and waveform line, and any other player
        // reports to the editor page.
        if (player == 0) {
            m_window->txbRecPosition->setText(m_players.formatPosition(0));
            m_recorder.waveformAnalyzer().setPositionLine(0, line);
        } else {
            m_editorPage->playerPosition(line, m_players.formatPosition(player));
        }
    }
}

void RecorderPage::releasePlayback(int player)
{
    m_tmrDJSPlayDone.stop();
    m_players.closeSound(0);
    m_window->txbRecPosition->setText(kNoPosition);
    m_editorPage->playerReleased(player);
}

// A stop only releases the player and ends the editor's playback; unlike a finished sound it
// neither zeroes the meters nor takes a review step.
void RecorderPage::DJS_SoundStopped(int player)
{
    releasePlayback(player);
    if (m_editorPage->shown())
        m_editorPage->playbackEnded();
}

void RecorderPage::DJS_SoundDone(int player)
{
    releasePlayback(player);
    m_playerMeters[0]->setMeterValue(0);
    m_playerMeters[1]->setMeterValue(0);
    playbackEnded(&RecorderPage::reviewStep);
}

void RecorderPage::reviewStep()
{
    studio::frmMain &w = *m_window;
    // The pause holds the window as a whole: nothing is handled until it ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(w.sdrAutoDelay->value() * 100));
    // When stgAtBottom is Yes after the move, record mode is selected; the flag check below still
    // decides whether a take plays.
    w.cbNext_Click();
    if (w.stgAtBottom == QLatin1String("Yes"))
        selectRecordMode();
    // While the current cell's record flag shows, the progress text is updated and the line plays,
    // and its end calls reviewStep again; a hidden flag ends the loop in record mode.
    if (!w.txbRecordFlag[studio::kCurrentCell]->isHidden()) {
        w.txbReviewProgress->setText(
            progressText(w.txbSort[studio::kCurrentCell]->text(), w.pbRecordProgress->maximum()));
        cbRecorderStartPlay_Click();
    } else {
        selectRecordMode();
    }
    // Runs after either branch, so cbEdit is always disabled after a step.
    w.cbEdit->setEnabled(false);
}

} // namespace orv::audio
