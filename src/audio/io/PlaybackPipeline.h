#pragma once
// Turns a held sound into frames for an output device: channel mapping, tempo
// change that keeps the pitch (SoundTouch), then the device's rate (libsoxr).
// Runs on the feeder thread, never in the audio callback.

#include "audio/base/Sound.h"
#include "audio/io/StreamResampler.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace orv::audio::io {

class PlaybackPipeline {
public:
    PlaybackPipeline(SoundPtr sound, int64_t fromFrame, int64_t toFrame, int outputChannels, double deviceRate);
    ~PlaybackPipeline();

    // Tempo change in per cent (+100 = twice as fast); read at every chunk.
    void setTempo(float percent) { m_tempo.store(percent); }

    // Appends the next device frames to out (empty once the sound is used up and
    // everything has been flushed). Returns the sound frame reached so far.
    int64_t produce(std::vector<float> &out);
    bool drained() const { return m_drained; }

private:
    void mapChannels(int64_t first, int64_t count, std::vector<float> &out) const;
    void stretch(std::vector<float> &frames, bool last);

    SoundPtr m_sound;
    int64_t m_position;
    int64_t m_end;
    int m_outputChannels;
    std::atomic<float> m_tempo{0.0f};
    std::unique_ptr<soundtouch::SoundTouch> m_stretcher; // made at the first tempo change
    StreamResampler m_resampler;
    bool m_drained = false;
    std::vector<float> m_scratch;
};

} // namespace orv::audio::io
