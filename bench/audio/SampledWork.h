#pragma once
// The calling thread's own work as a sampler sees it: the kernel takes a sample each
// quarter millisecond of the thread's CPU time, from a timer that only fires while the
// thread runs. On a virtual machine whose host takes the processor away without
// telling the guest, the thread's CPU clock runs on through that stall as if the thread
// worked; the sampler's timer does not fire then, so it counts only work the thread did.
// Where the system refuses the sampler (no perf events), available() is false.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv::bench {

class SampledWork {
public:
    static constexpr int64_t kPeriodNs = 250000;

    SampledWork();
    ~SampledWork();
    SampledWork(const SampledWork &) = delete;
    SampledWork &operator=(const SampledWork &) = delete;

    bool available() const { return m_ring != nullptr; }
    // Appends the times (CLOCK_MONOTONIC, ns) of the samples taken since the last call:
    // each stands for kPeriodNs of the thread's work just before it. A sample may reach
    // the ring a little after its time, so a caller counts them by time, not by call.
    void takeTimes(std::vector<int64_t> &times);

private:
    int m_fd = -1;
    void *m_ring = nullptr;
    size_t m_ringBytes = 0;
};

} // namespace orv::bench
