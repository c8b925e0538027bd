#pragma once
// The take side of the main window for window tests without recording: the real take
// session on the test's project folder, with no sound to record or play.

#include "shell/core/AppState.h"
#include "studio/ui/AudioSide.h"
#include "recorder/core/TakeSession.h"

namespace orv::studio::test {

class TakeSideOfTests : public AudioSide {
public:
    void showLine(const QString &fileName, std::optional<bool> taggedInRow) override
    {
        session.showLine(shell::appState().stgProjectFolder, fileName, taggedInRow);
    }
    bool lineTagged() const override { return session.tagged(); }
    void lineShown(bool) override {}
    Status setLineTagged(bool tagged, bool byRenaming) override { return session.setTagged(tagged, byRenaming); }
    void forgetLineTag() override { session.forgetTag(); }
    void savePendingTake() override {}
    void discardPendingTake() override {}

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
};

} // namespace orv::studio::test
