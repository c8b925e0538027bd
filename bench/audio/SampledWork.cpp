/*
 * Opens a kernel perf event on the calling thread's task clock that samples every kPeriodNs and
 * stamps each sample with CLOCK_MONOTONIC, then maps the event's ring buffer. takeTimes drains the
 * sample records the kernel has written since the last drain. If the open or the map fails, m_ring
 * stays null, so available() is false and takeTimes does nothing.
 */
#include "SampledWork.h"

#include <atomic>
#include <cstring>
#include <ctime>

#include <linux/perf_event.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::bench {

namespace {
constexpr size_t kDataPages = 64; // 16384 samples: four seconds of unbroken work between two reads
}

SampledWork::SampledWork()
{
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_SOFTWARE;
    attr.config = PERF_COUNT_SW_TASK_CLOCK;
    attr.sample_period = kPeriodNs;
    attr.sample_type = PERF_SAMPLE_TIME;
    attr.use_clockid = 1;
    attr.clockid = CLOCK_MONOTONIC;
    // Pid 0 with cpu -1 follows the calling thread on any processor, with no group leader.
    m_fd = int(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, PERF_FLAG_FD_CLOEXEC));
    if (m_fd < 0)
        return;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // The ring is one metadata page followed by the data pages, and perf needs the data pages to
    // be a power of two.
    m_ringBytes = (kDataPages + 1) * page;
    void *ring = ::mmap(nullptr, m_ringBytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (ring != MAP_FAILED)
        m_ring = ring;
}

SampledWork::~SampledWork()
{
    if (m_ring)
        ::munmap(m_ring, m_ringBytes);
    if (m_fd >= 0)
        ::close(m_fd);
}

void SampledWork::takeTimes(std::vector<int64_t> &times)
{
    if (!m_ring)
        return;
    auto *meta = static_cast<perf_event_mmap_page *>(m_ring);
    const auto *data = static_cast<const unsigned char *>(m_ring) + meta->data_offset;
    const uint64_t size = meta->data_size;
    // The acquire load makes the records the kernel wrote up to head visible before they are read.
    const uint64_t head = __atomic_load_n(&meta->data_head, __ATOMIC_ACQUIRE);
    // A record may wrap around the ring's end.
    const auto copy = [&](uint64_t at, void *to, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i)
            static_cast<unsigned char *>(to)[i] = data[(at + i) % size];
    };
    // Positions only grow, and copy wraps them into the ring with modulo.
    for (uint64_t tail = meta->data_tail; tail < head;) {
        perf_event_header header{};
        copy(tail, &header, sizeof header);
        // A zero-sized header would never advance tail.
        if (header.size == 0)
            break;
        if (header.type == PERF_RECORD_SAMPLE) {
            uint64_t time = 0;
            // With PERF_SAMPLE_TIME as the only sample field, the timestamp follows the header
            // directly.
            copy(tail + sizeof header, &time, sizeof time);
            times.push_back(int64_t(time));
        }
        tail += header.size;
    }
    // The release store hands the space up to head back to the kernel.
    __atomic_store_n(&meta->data_tail, head, __ATOMIC_RELEASE);
}

} // namespace orv::bench
