#pragma once
// Opening the setup page from the frame (behind its access password), and leaving
// it by its Save, which writes the setup rows, or its Cancel.

#include "recorder/ui/PageTools.h"
#include "session/core/LineSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orv::shell {
class SettingsDb;
}

namespace orv::studio {
class ScriptSide;
}

namespace orv::take {
class TakeSession;
}

namespace orv::audio {

struct AudioControls;

class MeterPanel;
class OperatingModes;
class Recorder;
class TakeRecorder;

class SetupPageSteps : public QObject {
    Q_OBJECT
public:
    using PasswordPrompt = std::function<std::optional<QString>(QWidget *parent)>;
    // The prompt is read at each opening, so one set later is used.
    SetupPageSteps(const AudioControls &controls, studio::ScriptSide &script, session::LineSession &line,
                   take::TakeSession &session, const Recorder &recorder, TakeRecorder &takes, MeterPanel &meters,
                   OperatingModes &modes, const shell::SettingsDb &db, const PasswordPrompt &askPassword,
                   PageTools tools);

    void wire();
    void mnuSetup();
    void cbSaveSetupData_Click();
    void cbCancelSetupData_Click();

private:
    bool setupAccessGranted();
    bool refuseWhileBusy();
    void placeButtonsForSetup();
    void restoreRecorderButtons();

    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    take::TakeSession &m_session;
    const Recorder &m_recorder;
    TakeRecorder &m_takes;
    MeterPanel &m_meters;
    OperatingModes &m_modes;
    const shell::SettingsDb &m_db;
    const PasswordPrompt &m_askPassword;
    PageTools m_tools;
    int m_scalingAtSetup = 0;   // the scale slider when the setup page opened; 0 until it opens
};

} // namespace orv::audio
