#include "recorder/ui/PlaybackReview.h"

#include "recorder/ui/DevicePanel.h"
#include "recorder/ui/LoadFailure.h"
#include "recorder/ui/MeterPanel.h"
#include "recorder/ui/OperatingModes.h"

#include "audio/controls/ButtonPatterns.h"
#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "recorder/core/RecordProgress.h"
#include "recorder/core/TakeSession.h"
#include "recorder/controls/AudioControls.h"
#include "studio/ui/ScriptSide.h"

#include "audio/codec/SoundFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QThreadPool>

#include <chrono>
#include <thread>

namespace orv::audio {

namespace {

// A sound already in memory, handed to a player as a source.
struct HeldSound : SoundSource {
    explicit HeldSound(SoundPtr sound) : sound(std::move(sound)) {}
    SoundPtr currentSound() const override { return sound; }
    SoundPtr sound;
};

const QString kNoPosition = QStringLiteral("00:00.000");
// The waveform line trails the reported position by the output's latency.
constexpr qint64 kLineCorrectionMs = 150;

} // namespace

PlaybackReview::PlaybackReview(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                               take::TakeSession &session, Recorder &recorder, PlayerBank &players,
                               const DevicePanel &devices, MeterPanel &meters, OperatingModes &modes, PageTools tools)
    : ui(controls), m_script(script), m_line(line), m_session(session), m_recorder(recorder), m_players(players),
      m_devices(devices), m_meters(meters), m_modes(modes), m_tools(tools)
{
    m_tmrDJSPlayDone.setInterval(50);
}

void PlaybackReview::wire()
{
    const auto onClick = [this](QPushButton *button, void (PlaybackReview::*step)()) {
        connect(button, &QPushButton::clicked, this, step);
    };
    onClick(ui.cbRecorderStartPlay, &PlaybackReview::cbRecorderStartPlay_Click);
    onClick(ui.cbRecorderPausePlay, &PlaybackReview::cbRecorderPausePlay_Click);
    onClick(ui.cbRecorderResumePlay, &PlaybackReview::cbRecorderResumePlay_Click);
    onClick(ui.cbRecorderStopPlay, &PlaybackReview::cbRecorderStopPlay_Click);
    connect(ui.sdrPlayTempo, &QSlider::valueChanged, this, [this] { sdrPlayTempo_Scroll(); });
    connect(&m_players, &PlayerBank::SoundPlaying, this, &PlaybackReview::DJS_SoundPlaying);
    connect(&m_players, &PlayerBank::SoundStopped, this, &PlaybackReview::DJS_SoundStopped);
    connect(&m_players, &PlayerBank::SoundDone, this, &PlaybackReview::DJS_SoundDone);
    connect(&m_tmrDJSPlayDone, &QTimer::timeout, this, &PlaybackReview::tmrDJSPlayDone_Timer);
}

// Stop in review mode, or a take that cannot play, ends the review.
void PlaybackReview::endReview()
{
    m_modes.selectRecordMode();
}

void PlaybackReview::cbRecorderStartPlay_Click()
{
    ui.frVUMeterRecorder->hide();
    ui.frVUMeterPlayer->show();
    // A waiting recording, an edit or the setup page's test recording plays from the recorder.
    if (m_session.state() != take::TakeState::NoTake || m_session.page() == session::Page::Setup) {
        playHeldSound();
    } else if (!DJS_Load_Sound()) {
        takeUnplayable();
    }
}

// Nothing plays, so the transport keeps its idle buttons; a take another window moved
// away shows the line's flags and buttons anew.
void PlaybackReview::takeUnplayable()
{
    playbackEnded(&PlaybackReview::endReview);
    if (!m_session.takeExists())
        m_script.takesChangedOnDisk();
}

void PlaybackReview::startPlaying()
{
    if (m_players.play(0) != 0) {
        refusePlay();
        return;
    }
    showPlaying();
}

void PlaybackReview::showPlaying()
{
    if (m_line.pageOnShow(session::Page::Recorder))
        m_tools.Buttons_frRecorder(m_session.mode() != session::OperatingMode::Review ? patterns::RecorderPlayingRecordMode
                                                                  : patterns::RecorderPlayingReview);
    else if (m_line.pageOnShow(session::Page::Setup))
        m_tools.Buttons_frRecorder(patterns::SetupPlaying);
}

// Nothing plays: the user reads why (a lost device in the words Record uses), and the
// transport keeps its idle buttons.
void PlaybackReview::refusePlay()
{
    m_tools.refused(m_players.getLastError(), m_players.lastError());
    playbackEnded(&PlaybackReview::endReview);
}

bool PlaybackReview::DJS_Load_Sound()
{
    // Only a take that is on disk is loaded; a missing one is named as the line's own
    // take (its TAG_ name only when the line is tagged by renaming).
    const auto take = m_session.existingTake();
    if (!take) {
        const auto paths = m_session.paths();
        m_tools.message(cannotLoadFile(paths ? paths->target(m_line.tagged() && m_script.options().tagByRenaming) : m_line.fileName(),
                               kNoSuchFile));
        return false;
    }
    // A long take takes a while to read: the window keeps turning meanwhile, and the
    // take plays when it has arrived.
    const int ticket = ++m_loadTicket;
    const QString path = *take;
    QPointer<PlaybackReview> self(this);
    QThreadPool::globalInstance()->start([self, ticket, path] {
        Result<Sound> read = readSoundFile(path.toStdString());
        Result<SoundPtr> sound = read ? Result<SoundPtr>(std::make_shared<const Sound>(std::move(read).value()))
                                      : Result<SoundPtr>(read.error());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, path, sound = std::move(sound)]() mutable {
                if (self)
                    self->takeLoaded(ticket, path, std::move(sound));
            },
            Qt::QueuedConnection);
    });
    return true;
}

void PlaybackReview::takeLoaded(int ticket, const QString &path, Result<SoundPtr> sound)
{
    // Another start, a move to another line, a recording or a saved take since the
    // click: this take is no longer what the window asks to hear.
    if (ticket != m_loadTicket || m_session.existingTake() != path || m_session.state() != take::TakeState::NoTake
        || m_recorder.isRecording())
        return;
    if (!sound) {
        m_players.closeSound(0); // a failed load leaves the player empty
        m_tools.message(cannotLoadFile(path, sound.reason()));
        takeUnplayable();
        return;
    }
    HeldSound held{*sound};
    if (m_players.loadSoundFromEditor(0, held) != 0) {
        m_tools.message(cannotLoadFile(path, m_players.lastError()));
        takeUnplayable();
        return;
    }
    startPlaying();
}

void PlaybackReview::playHeldSound()
{
    const int ticket = ++m_loadTicket; // a take still loading is not played over it
    const PendingSound held = m_recorder.heldSound();
    if (held.ready()) {
        m_players.loadSoundFromRecorder(0, m_recorder);
        startPlaying();
        return;
    }
    // A take still being put together after its Stop plays once its samples are there;
    // the window keeps turning meanwhile, and shows the play as started, to be stopped.
    showPlaying();
    QPointer<PlaybackReview> self(this);
    QThreadPool::globalInstance()->start([self, ticket, held] {
        SoundPtr sound = held.get();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ticket, sound = std::move(sound)]() mutable {
                if (self)
                    self->heldSoundArrived(ticket, std::move(sound));
            },
            Qt::QueuedConnection);
    });
}

void PlaybackReview::heldSoundArrived(int ticket, SoundPtr sound)
{
    // Another start, a move or a recording since the click: this is not what the window asks to hear.
    if (ticket != m_loadTicket || m_recorder.isRecording())
        return;
    HeldSound held{std::move(sound)};
    m_players.loadSoundFromEditor(0, held);
    startPlaying();
}

void PlaybackReview::sdrPlayTempo_Scroll()
{
    const int tempo = ui.sdrPlayTempo->value();
    ui.lbPlayTempo->setText(take::playTempoCaption(tempo));
    m_players.setTempo(0, float(tempo));
}

void PlaybackReview::cbRecorderPausePlay_Click()
{
    m_players.pause(0);
    ui.cbRecorderPausePlay->hide();
    ui.cbRecorderResumePlay->show();
}

void PlaybackReview::cbRecorderResumePlay_Click()
{
    m_players.resume(0);
    ui.cbRecorderPausePlay->show();
    ui.cbRecorderResumePlay->hide();
}

void PlaybackReview::cbRecorderStopPlay_Click()
{
    ++m_loadTicket; // a take still on its way is not played after the Stop
    m_players.stop(0);
    // Stop in review mode ends the review.
    playbackEnded(&PlaybackReview::endReview);
}

void PlaybackReview::playbackEnded(void (PlaybackReview::*inReview)())
{
    // A recording started meanwhile keeps its buttons: its Stop must stay reachable.
    if (m_session.afterPlayback() == take::AfterPlayback::KeepRecording)
        return;
    if (m_line.pageOnShow(session::Page::Recorder)) {
        if (m_session.mode() != session::OperatingMode::Review)
            m_tools.Buttons_frRecorder(patterns::RecorderIdle);
        else
            (this->*inReview)();
    } else if (m_line.pageOnShow(session::Page::Setup)) {
        m_tools.Buttons_frRecorder(patterns::SetupIdle);
    } else if (m_line.pageOnShow(session::Page::Editor)) {
        emit editorPlaybackEnded();
    }
    if (ui.opAudioClip[1]->isChecked())
        m_meters.resetPeakLamps();
}

void PlaybackReview::DJS_SoundPlaying(int player)
{
    m_tmrDJSPlayDone.start();
    // A start that arrives after a recording began (the recording stopped the playback)
    // leaves the recording's buttons.
    if (player == 1 && m_session.afterPlayback() != take::AfterPlayback::KeepRecording)
        emit editorPlayerStarted();
}

void PlaybackReview::tmrDJSPlayDone_Timer()
{
    const bool asioOutput = m_players.getOutputDeviceType(m_devices.outputDevice()) == 1;
    for (int player = 0; player < m_players.playerCount(); ++player) {
        if (m_players.getPlayerStatus(player) != 1)
            continue;
        const qint64 line = m_players.getPosition(player) - (asioOutput ? 0 : kLineCorrectionMs);
        if (player == 0) {
            ui.txbRecPosition->setText(m_players.formatPosition(0));
            m_recorder.waveformAnalyzer().setPositionLine(0, line);
        } else {
            emit editorPlayerPosition(line, m_players.formatPosition(player));
        }
    }
}

void PlaybackReview::releasePlayback(int player)
{
    m_tmrDJSPlayDone.stop();
    m_players.closeSound(0);
    ui.txbRecPosition->setText(kNoPosition);
    emit playerReleased(player);
}

void PlaybackReview::DJS_SoundStopped(int player)
{
    releasePlayback(player);
    if (m_line.pageOnShow(session::Page::Editor) && m_session.afterPlayback() != take::AfterPlayback::KeepRecording)
        emit editorPlaybackEnded();
}

void PlaybackReview::DJS_SoundDone(int player)
{
    releasePlayback(player);
    m_meters.clearPlayerMeters();
    playbackEnded(&PlaybackReview::reviewStep);
}

void PlaybackReview::reviewStep()
{
    // The pause holds the window as a whole: nothing is handled until it ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(ui.sdrAutoDelay->value() * 100));
    m_line.next();
    if (m_line.atBottom())
        m_modes.selectRecordMode();
    if (m_line.takeExists()) {
        ui.txbReviewProgress->setText(
            take::progressText(m_line.sortText(), ui.pbRecordProgress->maximum()));
        cbRecorderStartPlay_Click();
    } else {
        m_modes.selectRecordMode();
    }
    ui.cbEdit->setEnabled(false);
}

} // namespace orv::audio
