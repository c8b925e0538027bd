#pragma once
// The take side of the main window for window tests without recording: the real take
// session on the test's project folder, with no sound to record or play.

#include "studio/ui/AudioSide.h"
#include "recorder/core/TakeSession.h"
#include "recorder/controls/AudioControls.h"
#include "session/core/LineSession.h"
#include "studio/ui/ScriptSide.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>


namespace orv::studio::test {

class TakeSideOfTests : public AudioSide, public session::LineGuard {
public:
    // The line as the real audio side draws it: its Duration and its buttons; and its
    // guard, which lets every move go on.
    TakeSideOfTests()
    {
        QObject::connect(&line, &session::LineSession::lineChanged, &line, [this] { showLine(); });
        line.setGuard(this);
    }
    void showLine()
    {
        if (!ui.cbEdit)
            return;
        ui.showDuration(line.duration());
        ui.showLineButtons(line.takeExists(), line.pageOnShow(session::Page::Recorder)
                                                  || !line.pageOnShow(session::Page::Editor));
    }
    bool mayLeaveLine(const QString &) override { return true; }
    void aboutToStep() override {}
    void aboutToLeave() override {}

    // The audio half's own controls, made as the real audio side makes them; a user's
    // pick of a device runs its click step.
    void buildControls(ScriptSide &scriptSide, const ScriptControls &controls, QWidget &window)
    {
        script = &scriptSide;
        ui = audio::AudioControls::build(window, controls, 1.0);
        ui.setLineCount(line.lineCount());
        QObject::connect(&line, &session::LineSession::lineCountChanged, ui.pbRecordProgress,
                         [this](int lines) { ui.setLineCount(lines); });
        QObject::connect(&line, &session::LineSession::textAlignmentChanged, ui.pbRecordProgress,
                         [this](const QString &alignment) { ui.alignEditorCell(alignment); });
        QObject::connect(ui.cbxInputDevices, &QComboBox::activated, ui.cbxInputDevices, [this] { cbxInputDevices_Click(); });
        QObject::connect(ui.cbxOutputDevices, &QComboBox::activated, ui.cbxOutputDevices, [this] { cbxOutputDevices_Click(); });
    }
    // The stored devices are matched as the real audio side matches them; the lists here
    // are filled from the start.
    std::optional<int> showStoredSetup(const AudioSetup &audio, const RecorderSetup &recorder) override
    {
        const int found
            = ui.matchStoredDevices(audio, [this] { cbxInputDevices_Click(); }, [this] { cbxOutputDevices_Click(); });
        ui.showStoredAudio(audio);
        ui.showRecorderSettings(recorder);
        return found;
    }
    std::optional<RecordingFormat> recordingFormat() const override { return ui.recordingFormat(); }
    void showDeviceState(bool devicesNeeded) override
    {
        if (devicesNeeded)
            ui.showDevicesNeeded();
        cbxOutputDevices_Click();
        ui.showInputPanel();
    }
    void startScript() override { ui.selectRecordOption(); }
    virtual void cbxInputDevices_Click() {}
    virtual void cbxOutputDevices_Click() {}
    audio::AudioControls ui;
    ScriptSide *script = nullptr;

private:
    struct Silent : take::AudioPort, take::DurationStore {
        bool isRecording() const override { return false; }
        void stopRecording() override {}
        bool isPlaying() const override { return false; }
        void stopPlayback() override {}
        audio::SoundPtr recordedSound() const override { return {}; }
        Status storeDuration(const QString &, const QString &) override { return {}; }
    } m_silent;

public:
    session::LineSession line;   // the current line the window shares with this side
    take::TakeSession session{line, m_silent, m_silent};
};

} // namespace orv::studio::test
