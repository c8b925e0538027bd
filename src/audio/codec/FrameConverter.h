#pragma once
// Streams a sound to a writer block by block at another rate and channel count,
// so an export never holds a second whole copy of a long take in memory.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orv::audio {

// Receives interleaved frames at the output rate and channel count.
using FrameSink = std::function<Status(const float *frames, int64_t count)>;

// Mixes `frames` frames of `inChannels` channels into `outChannels` channels:
// to mono averages, from mono duplicates, otherwise channel c takes input c modulo inChannels.
void mixChannels(const float *in, int64_t frames, int inChannels, int outChannels, float *out);

// Feeds the whole sound, converted, to `sink` in blocks. A rate or channel count of 0
// keeps the sound's own. Stops at the first failure of the sink and returns it.
Status streamConverted(const Sound &sound, int sampleRate, int channels, const FrameSink &sink);

} // namespace orv::audio
