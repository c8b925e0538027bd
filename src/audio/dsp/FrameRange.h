#pragma once
// Positions in a sound: the user works in milliseconds, the samples in frames.

#include "audio/base/Sound.h"

#include <cstdint>

namespace orv::audio {

struct FrameRange {
    int64_t begin = 0;
    int64_t end = 0; // one past the last frame
    int64_t length() const { return end > begin ? end - begin : 0; }
    bool empty() const { return length() == 0; }
    bool operator==(const FrameRange &) const = default;
};

// The frame at `ms`, clamped to [0, frames].
int64_t frameAt(const Sound &sound, int64_t ms);
// Frames to milliseconds, rounded down.
int64_t msAt(const Sound &sound, int64_t frame);
// [beginMs, endMs) as frames; an end below 0 means the end of the sound. A reversed
// range is put in order; the result always lies inside the sound.
FrameRange rangeFromMs(const Sound &sound, int64_t beginMs, int64_t endMs);
// Silence of `ms` milliseconds as a frame count at the sound's rate (at least 0).
int64_t framesForMs(const Sound &sound, int64_t ms);

// The same for a sound of `frames` frames at `sampleRate` that is not held in memory.
int64_t framesForMs(int sampleRate, int64_t ms);
int64_t frameAt(int64_t frames, int sampleRate, int64_t ms);
int64_t msAt(int sampleRate, int64_t frame);
FrameRange rangeFromMs(int64_t frames, int sampleRate, int64_t beginMs, int64_t endMs);

} // namespace orv::audio
