#pragma once
// Splitting a pass over a long run of samples among a few threads.

#include "audio/base/Cpus.h"

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace orv::audio {

// Runs `work(begin, end)` over [0, count) in up to four parts (no more than the CPUs
// the process may use) on their own threads
// (the first on the caller's) when the run is long, else once on the caller's thread.
// Parts begin on a multiple of `align` (a frame's sample count keeps frames whole).
template <class Work>
void inParts(size_t count, size_t align, const Work &work)
{
    constexpr size_t kParallelFrom = size_t(4) << 20;
    const size_t parts = count >= kParallelFrom ? size_t(std::clamp(usableCpus(), 1, 4)) : 1;
    if (parts == 1) {
        work(size_t(0), count);
        return;
    }
    const size_t step = (count / parts) / align * align;
    std::vector<std::thread> helpers;
    for (size_t p = 1; p < parts; ++p)
        helpers.emplace_back(work, step * p, p == parts - 1 ? count : step * (p + 1));
    work(size_t(0), step);
    for (auto &t : helpers)
        t.join();
}

} // namespace orv::audio
