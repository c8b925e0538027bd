#pragma once
// Playing the current line's take (or the recorder's sound) on player 0, the
// players' events for both players, and the review loop that plays line after line.

#include "session/core/LineSession.h"
#include "audio/base/Sound.h"
#include "base/Result.h"

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace orv::studio {
class ScriptSide;
}

namespace orv::take {
class TakeSession;
}

namespace orv::audio {

struct AudioControls;

class PlayerBank;
class Recorder;
class RecorderPage;

class PlaybackReview : public QObject {
    Q_OBJECT
public:
    explicit PlaybackReview(RecorderPage &page);

    void wire();
    void sdrPlayTempo_Scroll();

private:
    void cbRecorderStartPlay_Click();
    // Reads the line's take on a worker thread; false (and said) when it is not on disk.
    bool DJS_Load_Sound();
    // The take read by the worker arrives: it plays unless the window moved on meanwhile.
    void takeLoaded(int ticket, const QString &path, Result<SoundPtr> sound);
    void startPlaying();
    void takeUnplayable();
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

    RecorderPage &m_page;
    QWidget &w;
    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    Recorder &m_recorder;
    PlayerBank &m_players;
    take::TakeSession &m_session;
    QTimer m_tmrDJSPlayDone;
    // Counts the take loads started; a load whose number is no longer the last is dropped.
    int m_loadTicket = 0;
};

} // namespace orv::audio
