#pragma once
// Playing the current line's take (or the recorder's sound) on player 0, the
// players' events for both players, and the review loop that plays line after line.

#include "recorder/ui/PageTools.h"
#include "session/core/LineSession.h"
#include "audio/base/Sound.h"
#include "base/Result.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace orv::studio {
class ScriptSide;
}

namespace orv::take {
class TakeSession;
}

namespace orv::audio {

struct AudioControls;

class DevicePanel;
class MeterPanel;
class OperatingModes;
class PlayerBank;
class Recorder;

class PlaybackReview : public QObject {
    Q_OBJECT
public:
    PlaybackReview(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                   take::TakeSession &session, Recorder &recorder, PlayerBank &players, const DevicePanel &devices,
                   MeterPanel &meters, OperatingModes &modes, PageTools tools);

    void wire();
    void sdrPlayTempo_Scroll();

signals:
    // What the editor page shows of player 1 and of a playback's end.
    void editorPlayerStarted();
    void editorPlayerPosition(qint64 lineMs, const QString &text);
    void playerReleased(int player);                 // any stop or end of a sound
    void editorPlaybackEnded();                      // ... while the editor page is shown

private:
    void cbRecorderStartPlay_Click();
    // Reads the line's take on a worker thread; false (and said) when it is not on disk.
    bool DJS_Load_Sound();
    // The take read by the worker arrives: it plays unless the window moved on meanwhile.
    void takeLoaded(int ticket, const QString &path, Result<SoundPtr> sound);
    // Plays the recorder's sound, once its samples are together.
    void playHeldSound();
    void heldSoundArrived(int ticket, SoundPtr sound);
    void startPlaying();
    void showPlaying(); // the transport's buttons while a play runs
    void takeUnplayable();
    void refusePlay();
    void cbRecorderPausePlay_Click();
    void cbRecorderResumePlay_Click();
    void cbRecorderStopPlay_Click();
    void DJS_SoundPlaying(int player);
    void tmrDJSPlayDone_Timer();
    void releasePlayback(int player);
    void DJS_SoundStopped(int player);
    void DJS_SoundDone(int player);
    void reviewStep();
    void endReview();
    // The buttons after a playback ends; in review mode `inReview` runs instead.
    void playbackEnded(void (PlaybackReview::*inReview)());

    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    take::TakeSession &m_session;
    Recorder &m_recorder;
    PlayerBank &m_players;
    const DevicePanel &m_devices;
    MeterPanel &m_meters;
    OperatingModes &m_modes;
    PageTools m_tools;
    QTimer m_tmrDJSPlayDone;
    // Counts the take loads started; a load whose number is no longer the last is dropped.
    int m_loadTicket = 0;
};

} // namespace orv::audio
