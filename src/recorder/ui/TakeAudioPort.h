/*
 * Serves take::AudioPort by forwarding each call to the Recorder and the PlayerBank it holds by
 * reference, so both must outlive it.
 */
#pragma once
// The recorder and the two players as the take session reaches them.

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "recorder/core/TakeSession.h"

namespace orv::audio {

class TakeAudioPort : public take::AudioPort {
public:
    TakeAudioPort(Recorder &recorder, PlayerBank &players) : m_recorder(recorder), m_players(players) {}

    bool isRecording() const override { return m_recorder.isRecording(); }
    void stopRecording() override { m_recorder.stopRecording(); }
    // Any player whose status is not 0 counts as playing. stopPlayback stops only those players
    // and leaves the rest alone.
    bool isPlaying() const override
    {
        for (int player = 0; player < m_players.playerCount(); ++player)
            if (m_players.getPlayerStatus(player) != 0)
                return true;
        return false;
    }
    void stopPlayback() override
    {
        for (int player = 0; player < m_players.playerCount(); ++player)
            if (m_players.getPlayerStatus(player) != 0)
                m_players.stop(player);
    }
    SoundPtr recordedSound() const override { return m_recorder.currentSound(); }
    PendingSound recordedTake() const override { return m_recorder.heldSound(); }
    // nullopt when nothing is recording. Otherwise the format comes from the recorder's live
    // settings, not from the page's option buttons.
    std::optional<WavSpec> recordingFormat() const override
    {
        if (!m_recorder.isRecording())
            return std::nullopt;
        return WavSpec{m_recorder.sampleRate(), m_recorder.channels(), SampleFormat(m_recorder.sampleFormat())};
    }
    void tapRecording(std::shared_ptr<FrameTap> tap) override { m_recorder.tapRecording(std::move(tap)); }

private:
    Recorder &m_recorder;
    PlayerBank &m_players;
};

} // namespace orv::audio
