#pragma once
// A RIFF WAV tells its sizes in 32 bits: past 4 GiB they would wrap, and the file
// would read as a fraction of what it holds. A whole sound that large is written as
// RF64 (its sizes in 64 bits); a write whose length is not known ahead stops at the
// limit with a message, before a header would wrap.

#include <cstdint>

namespace orv::audio {

// The most bytes a RIFF header's sizes can tell (the RIFF size counts all but 8 bytes).
constexpr int64_t kMostRiffBytes = 0xFFFFFFFFLL;

// The bytes of one frame of the libsndfile `subtype` with `channels` channels; 0 for a
// compressed subtype, whose size is not known ahead.
int wavFrameBytes(int subtype, int channels);

// How many of `count` frames of `frameBytes` bytes still fit a RIFF WAV that has
// `fileBytes` bytes so far (its header included), with the data's pad byte.
int64_t framesThatFit(int64_t fileBytes, int frameBytes, int64_t count);

} // namespace orv::audio
