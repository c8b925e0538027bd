#pragma once
// Streams a sound to a writer block by block at another rate and channel count,
// so an export never holds a second whole copy of a long take in memory.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orv::audio {

// Receives interleaved frames at the output rate and channel count.
using FrameSink = std::function<Status(const float *frames, int64_t count)>;

// Mixes `frames` frames of `inChannels` channels into `outChannels` channels:
// to mono averages, from mono duplicates, otherwise channel c takes input c modulo inChannels.
void mixChannels(const float *in, int64_t frames, int inChannels, int outChannels, float *out);

// Converts a sound that arrives in blocks, with buffers kept from block to block: the
// frames handed to the sink are those streamConverted gives for the whole sound.
class FrameConverter {
public:
    // A rate or channel count of 0 keeps the input's own.
    static Result<FrameConverter> make(int inRate, int inChannels, int outRate, int outChannels);
    FrameConverter(FrameConverter &&) noexcept;
    FrameConverter &operator=(FrameConverter &&) noexcept;
    ~FrameConverter();

    int outRate() const { return m_outRate; }
    int outChannels() const { return m_outChannels; }
    // The next `count` input frames; their output (possibly none yet) goes to `sink`.
    Status push(const float *frames, int64_t count, const FrameSink &sink);
    // After the last block: what the rate converter still holds.
    Status finish(const FrameSink &sink);

private:
    struct Resampler;
    FrameConverter() = default;
    Status resample(const float *frames, int64_t count, const FrameSink &sink);
    Status deliver(const float *frames, int64_t count, const FrameSink &sink);

    int m_inRate = 0, m_inChannels = 0, m_outRate = 0, m_outChannels = 0, m_workChannels = 0;
    std::unique_ptr<Resampler> m_resampler; // none when the rate stays
    std::vector<float> m_mixed, m_converted, m_expanded;
};

// Feeds the whole sound, converted, to `sink` in blocks. A rate or channel count of 0
// keeps the sound's own. Stops at the first failure of the sink and returns it.
Status streamConverted(const Sound &sound, int sampleRate, int channels, const FrameSink &sink);

} // namespace orv::audio
