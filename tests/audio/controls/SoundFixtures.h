#pragma once
// Generated sounds for the audio tests: tones with silence around them.

#include "audio/base/Sound.h"

#include <cmath>
#include <cstdint>

namespace orv::audio::test {

// silenceBefore, then a 1 kHz tone of the given amplitude, then silenceAfter (seconds).
inline Sound toneSound(int rate, int channels, double silenceBefore, double toneSeconds, double silenceAfter,
                       float amplitude = 0.5f)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    const int64_t lead = int64_t(silenceBefore * rate);
    const int64_t tone = int64_t(toneSeconds * rate);
    const int64_t total = lead + tone + int64_t(silenceAfter * rate);
    sound.samples.assign(size_t(total * channels), 0.0f);
    for (int64_t f = 0; f < tone; ++f) {
        const float value = amplitude * float(std::sin(2.0 * M_PI * 1000.0 * double(f) / rate));
        for (int c = 0; c < channels; ++c)
            sound.samples[size_t((lead + f) * channels + c)] = value;
    }
    return sound;
}

// A sound whose frame f holds the value f (for checking where frames went).
inline Sound countingSound(int frames, int rate = 1000)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = 1;
    for (int f = 0; f < frames; ++f)
        sound.samples.push_back(float(f));
    return sound;
}

struct Span {
    int64_t first = -1;
    int64_t last = -1;
    float peak = 0;
    int64_t frames() const { return first < 0 ? 0 : last - first + 1; }
};

// The frames of channel 0 louder than the threshold.
inline Span loudSpan(const Sound &sound, float threshold = 0.1f)
{
    Span span;
    for (int64_t f = 0; f < sound.frames(); ++f) {
        const float value = std::fabs(sound.samples[size_t(f * sound.channels)]);
        span.peak = std::max(span.peak, value);
        if (value > threshold) {
            if (span.first < 0)
                span.first = f;
            span.last = f;
        }
    }
    return span;
}

// Frequency of channel 0 inside the span, from its rising zero crossings.
inline double frequencyIn(const Sound &sound, const Span &span)
{
    int rising = 0;
    for (int64_t f = span.first + 1; f <= span.last; ++f)
        rising += sound.samples[size_t((f - 1) * sound.channels)] < 0 && sound.samples[size_t(f * sound.channels)] >= 0;
    return span.frames() > 0 ? rising * double(sound.sampleRate) / double(span.frames()) : 0;
}

} // namespace orv::audio::test
