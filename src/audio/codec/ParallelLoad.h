#pragma once
// Loading a long take fast: the first touch of a few hundred MB of fresh memory and
// the decoding of plain PCM both split over several threads.

#include <cstdint>
#include <string>
#include <vector>

namespace orv::audio {

// Gives `samples` `count` zeroed values and room for `headroom` more: the buffer an
// earlier sound left (see keepSpare) when it is large enough, else fresh memory whose
// pages are faulted in on several threads (in 2 MB pages where the kernel allows).
void sizeForLoad(std::vector<float> &samples, size_t count, size_t headroom);
// Keeps `samples`' storage for the next sizeForLoad (one buffer, up to 512 MB).
void keepSpare(std::vector<float> &&samples);

// True for formats whose frames can be read from any position exactly (plain PCM and
// float): those are decoded in parallel.
bool seeksExactly(int sndfileFormat);

// Reads `frames` frames of the file into `into`, splitting the file among threads that
// each open it themselves. False when any part could not be read in full.
bool readFramesInParallel(const std::string &path, float *into, int64_t frames, int channels);

} // namespace orv::audio
