/*
 * Converts between milliseconds and frames. Milliseconds are rounded down, and any frame result is
 * clamped into the sound.
 */
#include "audio/dsp/FrameRange.h"

#include <algorithm>
#include <utility>

namespace orv::audio {

// Truncates: at 44100 Hz, 10 ms gives 441 frames, and any ms at or below 0 gives 0.
int64_t framesForMs(int sampleRate, int64_t ms) { return ms > 0 ? ms * sampleRate / 1000 : 0; }

int64_t frameAt(int64_t frames, int sampleRate, int64_t ms)
{
    return std::clamp<int64_t>(framesForMs(sampleRate, ms), 0, frames);
}

// A non-positive rate gives 0 instead of dividing by zero. At 44100 Hz, frame 441 gives 10 ms.
int64_t msAt(int sampleRate, int64_t frame) { return sampleRate > 0 ? frame * 1000 / sampleRate : 0; }

FrameRange rangeFromMs(int64_t frames, int sampleRate, int64_t beginMs, int64_t endMs)
{
    int64_t begin = frameAt(frames, sampleRate, beginMs);
    int64_t end = endMs < 0 ? frames : frameAt(frames, sampleRate, endMs);
    // Both ends are already clamped, so swapping a reversed pair keeps the range inside the sound.
    if (end < begin)
        std::swap(begin, end);
    return {begin, end};
}

int64_t framesForMs(const Sound &sound, int64_t ms) { return framesForMs(sound.sampleRate, ms); }

int64_t frameAt(const Sound &sound, int64_t ms) { return frameAt(sound.frames(), sound.sampleRate, ms); }

int64_t msAt(const Sound &sound, int64_t frame) { return msAt(sound.sampleRate, frame); }

FrameRange rangeFromMs(const Sound &sound, int64_t beginMs, int64_t endMs)
{
    return rangeFromMs(sound.frames(), sound.sampleRate, beginMs, endMs);
}

} // namespace orv::audio
