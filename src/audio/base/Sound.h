#pragma once
// A sound held in memory: interleaved 32-bit float frames in [-1, 1] at one rate.
// Controls hand sounds to each other as shared, immutable snapshots.

#include <cstdint>
#include <memory>
#include <vector>

namespace orv::audio {

struct Sound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved: frame f, channel c at samples[f * channels + c]

    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
    int64_t durationMs() const { return sampleRate > 0 ? frames() * 1000 / sampleRate : 0; }
    bool empty() const { return samples.empty(); }
};

using SoundPtr = std::shared_ptr<const Sound>;

// Anything that holds a sound another control can take over (the recorder, an editor).
class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual SoundPtr currentSound() const = 0;
};

// Sample formats of a WAV export, by the index the settings store: 8, 16, 24, 32 bit, 32-bit float.
enum class SampleFormat { Pcm8 = 0, Pcm16 = 1, Pcm24 = 2, Pcm32 = 3, Float32 = 4 };

} // namespace orv::audio
