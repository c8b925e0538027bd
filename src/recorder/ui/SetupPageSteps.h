#pragma once
// Opening the setup page from the frame (behind its access password), and leaving
// it by its Save, which writes the setup rows, or its Cancel.

#include "session/core/LineSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orv::studio {
class ScriptSide;
}

namespace orv::audio {

struct AudioControls;

class RecorderPage;

class SetupPageSteps : public QObject {
    Q_OBJECT
public:
    using PasswordPrompt = std::function<std::optional<QString>(QWidget *parent)>;
    SetupPageSteps(RecorderPage &page, const PasswordPrompt &askPassword);

    void wire();
    void mnuSetup();
    void cbSaveSetupData_Click();
    void cbCancelSetupData_Click();

private:
    bool setupAccessGranted();
    bool refuseWhileBusy();
    void placeButtonsForSetup();
    void restoreRecorderButtons();

    RecorderPage &m_page;
    QWidget &w;
    const AudioControls &ui;
    studio::ScriptSide &m_script;
    session::LineSession &m_line;
    const PasswordPrompt &m_askPassword;
    int m_scalingAtSetup = 0;   // the scale slider when the setup page opened; 0 until it opens
};

} // namespace orv::audio
