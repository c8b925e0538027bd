// Playing the current line's take (or the recorder's sound) on player 0, the
// player's events for both players, and the review loop.
#include "recorder/ui/RecorderPage.h"

#include "recorder/ui/LoadFailure.h"
#include "recorder/ui/EditorPage.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/ui/VuMeter.h"
#include "shell/core/AppState.h"
#include "studio/ui/frmMain.h"
#include "recorder/core/RecordProgress.h"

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

const QString kNoPosition = QStringLiteral("00:00.000");
// The waveform line trails the reported position by the output's latency.
constexpr qint64 kLineCorrectionMs = 150;

} // namespace

void RecorderPage::cbRecorderStartPlay_Click()
{
    studio::frmMain &w = *m_window;
    w.frVUMeterRecorder->hide();
    w.frVUMeterPlayer->show();
    // A waiting recording, an edit or the setup page's test recording plays from the recorder.
    if (m_session.state() != take::TakeState::NoTake || m_session.page() == take::Page::Setup) {
        m_players.loadSoundFromRecorder(0, m_recorder);
    } else if (!DJS_Load_Sound()) {
        // Nothing plays, so the transport keeps its idle buttons; a take another window
        // moved away shows the line's flags and buttons anew.
        playbackEnded(&RecorderPage::selectRecordMode);
        if (!m_session.takeExists())
            m_window->takesChangedOnDisk();
        return;
    }
    m_players.play(0);
    if (pageShown(w.frRecorder))
        Buttons_frRecorder(m_session.mode() != take::Mode::Review ? patterns::RecorderPlayingRecordMode
                                                                  : patterns::RecorderPlayingReview);
    else if (pageShown(w.frSetup))
        Buttons_frRecorder(patterns::SetupPlaying);
}

bool RecorderPage::DJS_Load_Sound()
{
    // Only a take that is on disk is loaded; a missing one is named as the line's own
    // take (its TAG_ name only when the line is tagged by renaming).
    const auto take = m_session.existingTake();
    if (!take) {
        const auto paths = m_session.paths();
        message(cannotLoadFile(paths ? paths->target(m_session.tagged() && tagByRenaming()) : m_session.fileName(),
                               kNoSuchFile));
        return false;
    }
    if (m_players.loadSoundFromFile(0, *take) != 0) {
        message(cannotLoadFile(*take, m_players.lastError()));
        return false;
    }
    return true;
}

void RecorderPage::sdrPlayTempo_Scroll()
{
    const int tempo = m_window->sdrPlayTempo->value();
    if (auto *label = m_window->findChild<QLabel *>(QStringLiteral("lbPlayTempo")))
        label->setText(take::playTempoCaption(tempo));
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

void RecorderPage::playbackEnded(void (RecorderPage::*inReview)())
{
    studio::frmMain &w = *m_window;
    // A recording started meanwhile keeps its buttons: its Stop must stay reachable.
    if (m_session.afterPlayback() == take::AfterPlayback::KeepRecording)
        return;
    if (pageShown(w.frRecorder)) {
        if (m_session.mode() != take::Mode::Review)
            Buttons_frRecorder(patterns::RecorderIdle);
        else
            (this->*inReview)();
    } else if (pageShown(w.frSetup)) {
        Buttons_frRecorder(patterns::SetupIdle);
    } else if (m_editorPage && m_editorPage->shown()) {
        m_editorPage->playbackEnded();
    }
    if (w.opAudioClip[1]->isChecked())
        resetPeakLamps();
}

void RecorderPage::DJS_SoundPlaying(int player)
{
    m_tmrDJSPlayDone.start();
    // A start that arrives after a recording began (the recording stopped the playback)
    // leaves the recording's buttons.
    if (player == 1 && m_session.afterPlayback() != take::AfterPlayback::KeepRecording)
        m_editorPage->playerStarted();
}

void RecorderPage::tmrDJSPlayDone_Timer()
{
    const bool asioOutput = m_players.getOutputDeviceType(outputDevice()) == 1;
    for (int player = 0; player < m_players.playerCount(); ++player) {
        if (m_players.getPlayerStatus(player) != 1)
            continue;
        const qint64 line = m_players.getPosition(player) - (asioOutput ? 0 : kLineCorrectionMs);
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

void RecorderPage::DJS_SoundStopped(int player)
{
    releasePlayback(player);
    if (m_editorPage->shown() && m_session.afterPlayback() != take::AfterPlayback::KeepRecording)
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
    w.cbNext_Click();
    if (w.atBottom())
        selectRecordMode();
    if (!w.txbRecordFlag[studio::kCurrentCell]->isHidden()) {
        w.txbReviewProgress->setText(
            take::progressText(w.txbSort[studio::kCurrentCell]->text(), w.pbRecordProgress->maximum()));
        cbRecorderStartPlay_Click();
    } else {
        selectRecordMode();
    }
    w.cbEdit->setEnabled(false);
}

} // namespace orv::audio
