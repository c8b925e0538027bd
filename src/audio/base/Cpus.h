#pragma once
// How many CPUs this process may run on (its affinity, not the machine's count), so
// work split over threads never splits wider than that.

#include <sched.h>

#include <algorithm>

namespace orv::audio {

inline int usableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(CPU_COUNT(&set), 1);
}

} // namespace orv::audio
