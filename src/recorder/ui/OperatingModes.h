#pragma once
// The recorder page's operating modes: manual and automatic recording and review,
// with the places of the record and play buttons in each.

#include "recorder/ui/PageTools.h"
#include "session/core/LineSession.h"

#include <QObject>

namespace orv::studio {
class ScriptSide;
}

namespace orv::take {
class TakeSession;
}

namespace orv::audio {

struct AudioControls;

class PlayerBank;
class TakeRecorder;

class OperatingModes : public QObject {
    Q_OBJECT
public:
    OperatingModes(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                   take::TakeSession &session, PlayerBank &players, TakeRecorder &takes, PageTools tools);

    void wire();
    void opRecordReview_Click(int index);
    void selectRecordMode();                // chooses Record, running its step even when chosen
    // After the grid shows a line: review goes on with it, or ends on a line without a take.
    void lineShown(bool takeExists);
    void placeRecordButtons(bool automatic);

private:
    void chAutoRecord_Click();
    void cbAutoReRecord_Click();
    void sdrAutoDelay_Scroll();
    void placePlayButtons(bool review);

    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    take::TakeSession &m_session;
    PlayerBank &m_players;
    TakeRecorder &m_takes;
    PageTools m_tools;
};

} // namespace orv::audio
