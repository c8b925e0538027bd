#pragma once
// The take side of the main window for window tests without recording: the real take
// session on the test's project folder, with no sound to record or play.

#include "studio/ui/AudioSide.h"
#include "recorder/core/TakeSession.h"
#include "recorder/controls/AudioControls.h"
#include "session/core/LineSession.h"
#include "studio/ui/ScriptSide.h"

#include <QComboBox>
#include <QPushButton>


namespace orv::studio::test {

class TakeSideOfTests : public AudioSide {
public:
    TakeSideOfTests() { QObject::connect(&session, &take::TakeSession::tagChanged, &line, &session::LineSession::setTagged); }

    void showLine(const QString &fileName, std::optional<bool> taggedInRow) override
    {
        session.showLine(line.projectFolder(), fileName, taggedInRow);
        if (ui.txbDuration)
            ui.showDuration(line.duration());
    }
    void lineShown(bool) override {}
    Status setLineTagged(bool tagged, bool byRenaming) override { return session.setTagged(tagged, byRenaming); }
    void forgetLineTag() override { session.forgetTag(); }
    void savePendingTake() override {}
    void discardPendingTake() override {}

    // The audio half's own controls, made as the real audio side makes them; a user's
    // pick of a device runs its click step.
    void buildControls(ScriptSide &script, QWidget &window)
    {
        ui = audio::AudioControls::build(window, script, 1.0);
        QObject::connect(ui.cbxInputDevices, &QComboBox::activated, ui.cbxInputDevices, [this] { cbxInputDevices_Click(); });
        QObject::connect(ui.cbxOutputDevices, &QComboBox::activated, ui.cbxOutputDevices, [this] { cbxOutputDevices_Click(); });
    }
    int matchStoredDevices(const AudioSetup &stored) override
    {
        return ui.matchStoredDevices(stored, [this] { cbxInputDevices_Click(); }, [this] { cbxOutputDevices_Click(); });
    }
    void showStoredAudio(const AudioSetup &stored) override { ui.showStoredAudio(stored); }
    std::optional<RecordingFormat> recordingFormat() const override { return ui.recordingFormat(); }
    void showDevicesNeeded() override { ui.showDevicesNeeded(); }
    bool reviewChosen() const override { return ui.reviewChosen(); }
    bool autoRecordChosen() const override { return ui.autoRecordChosen(); }
    void selectRecordOption() override { ui.selectRecordOption(); }
    void showRecorderSettings(const RecorderSetup &stored) override { ui.showRecorderSettings(stored); }
    void showChosenDevices() override
    {
        cbxOutputDevices_Click();
        ui.showInputPanel();
    }
    void placeControls() override { ui.place(); }
    void showRecordButton() override { ui.showRecord(); }
    void showPlayButton(bool shown) override { ui.showPlay(shown); }
    void enableEdit(bool enabled) override { ui.cbEdit->setEnabled(enabled); }
    void setLineCount(int lines) override { ui.setLineCount(lines); }
    void addLines(int delta) override { ui.addLines(delta); }
    void showProgressFromZero() override { ui.showProgressFromZero(); }
    void alignEditorCell(const QString &alignment) override { ui.alignEditorCell(alignment); }
    void coverMeters(bool covered) override { covered ? ui.hideMeters() : ui.restoreMeters(); }
    audio::AudioControls ui;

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
    take::TakeSession session{m_silent, m_silent};
    session::LineSession line;   // the current line the window shares with this side
};

} // namespace orv::studio::test
