#pragma once
// Where a sound is audible: a frame is silent when every channel's level stays at
// or below the threshold (0..32767), audible when any channel rises above it.

#include "audio/base/Sound.h"
#include "audio/dsp/FrameRange.h"

#include <vector>

namespace orv::audio {

// The first (last) audible frame among `frames` interleaved frames, or -1.
int64_t firstAudibleFrame(const float *samples, int64_t frames, int channels, float limit);
int64_t lastAudibleFrame(const float *samples, int64_t frames, int channels, float limit);

// From the first audible frame to one past the last; {0, 0} when nothing is audible.
FrameRange audibleRange(const Sound &sound, int threshold);

// Silent runs inside `range` of at least `minFrames` frames (a run cut by the range's
// edge counts only its part inside), in order.
std::vector<FrameRange> silentRuns(const Sound &sound, FrameRange range, int threshold,
                                   int64_t minFrames);

} // namespace orv::audio
