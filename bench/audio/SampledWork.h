#pragma once
// The calling thread's own work as a sampler sees it: the kernel takes a sample each
// quarter millisecond of the thread's CPU time, from a timer that only fires while the
// thread runs. On a virtual machine whose host takes the processor away without
// telling the guest, the thread's CPU clock runs on through that stall as if the thread
// worked; the sampler's timer does not fire then, so it counts only work the thread did.
// Where the system refuses the sampler (no perf events), available() is false.

#include <cstddef>
#include <cstdint>

namespace orv::bench {

class SampledWork {
public:
    static constexpr int64_t kPeriodNs = 250000;

    SampledWork();
    ~SampledWork();
    SampledWork(const SampledWork &) = delete;
    SampledWork &operator=(const SampledWork &) = delete;

    bool available() const { return m_ring != nullptr; }
    // The thread's sampled work since the last call, in ns (a multiple of kPeriodNs).
    int64_t takeNs();

private:
    int m_fd = -1;
    void *m_ring = nullptr;
    size_t m_ringBytes = 0;
};

} // namespace orv::bench
