#pragma once
// Small generated sounds for the audio tests.

#include "audio/base/Sound.h"

#include <cmath>

namespace orv::audio::test {

// A sine of `amplitude` (0..1) lasting `ms`, the same on every channel.
inline Sound tone(int ms, int rate = 8000, int channels = 1, float amplitude = 0.5f,
                  double hz = 440.0)
{
    Sound s;
    s.sampleRate = rate;
    s.channels = channels;
    const int64_t frames = int64_t(ms) * rate / 1000;
    s.samples.resize(size_t(frames * channels));
    for (int64_t f = 0; f < frames; ++f) {
        const float v = amplitude * float(std::sin(2.0 * M_PI * hz * double(f) / rate));
        for (int c = 0; c < channels; ++c)
            s.samples[size_t(f * channels + c)] = v;
    }
    return s;
}

inline Sound silence(int ms, int rate = 8000, int channels = 1)
{
    Sound s;
    s.sampleRate = rate;
    s.channels = channels;
    s.samples.assign(size_t(int64_t(ms) * rate / 1000 * channels), 0.0f);
    return s;
}

// a followed by b (same rate and channels).
inline Sound join(Sound a, const Sound &b)
{
    a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
    return a;
}

// Each frame's samples = the frame's index (for following where samples moved).
inline Sound ramp(int64_t frames, int rate = 1000, int channels = 1)
{
    Sound s;
    s.sampleRate = rate;
    s.channels = channels;
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s.samples.push_back(float(f));
    return s;
}

} // namespace orv::audio::test
