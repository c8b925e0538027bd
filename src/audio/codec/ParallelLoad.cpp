/*
 * Prepares and fills the sample buffer of a large load. sizeForLoad either takes the single spare
 * buffer kept by keepSpare or reserves fresh memory and touches it on several threads.
 * readFramesInParallel splits a plain PCM file into frame ranges among threads that each open it.
 * Below 16 MiB of samples both stay on one thread.
 */
#include "audio/codec/ParallelLoad.h"

#include "audio/base/Cpus.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/mman.h>

namespace orv::audio {

namespace {

constexpr size_t kParallelFrom = size_t(16) << 20; // bytes; below this one thread is quicker
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

int workers() { return std::clamp(usableCpus(), 1, 4); }

// Runs work(i) for i from 0 to count-1, index 0 on the calling thread, and returns only after
// every thread has joined; a count of 1 or less runs just work(0).
template <class Work>
void onThreads(int count, const Work &work)
{
    std::vector<std::thread> threads;
    for (int i = 1; i < count; ++i)
        threads.emplace_back(work, i);
    work(0);
    for (auto &t : threads)
        t.join();
}

constexpr size_t kLargestSpare = (size_t(512) << 20) / sizeof(float);

std::mutex spareLock;
std::vector<float> spare; // guarded by spareLock

// The spare buffer when it can take `count` values and is not more than twice that,
// else nothing.
std::vector<float> takeSpare(size_t count)
{
    std::vector<float> taken;
    std::lock_guard lock(spareLock);
    // Capacity between count and twice count: with count at 10M floats a spare of 15M is taken and
    // one of 25M is left, so a short take never holds a far larger buffer.
    if (spare.capacity() >= count && spare.capacity() / 2 <= count)
        taken.swap(spare);
    return taken;
}

} // namespace

void keepSpare(std::vector<float> &&samples)
{
    if (samples.capacity() * sizeof(float) < kParallelFrom || samples.capacity() > kLargestSpare)
        return;
    // The old spare moves here and is freed after the lock is released, so the deallocation does
    // not hold the lock.
    std::vector<float> dropped;
    {
        std::lock_guard lock(spareLock);
        if (samples.capacity() > spare.capacity()) {
            dropped.swap(spare);
            spare.swap(samples);
        }
    }
    samples = {}; // the caller's buffer is given up either way
}

void sizeForLoad(std::vector<float> &samples, size_t count, size_t headroom)
{
    samples = takeSpare(count + headroom);
    const bool reused = samples.capacity() > 0;
    samples.clear();
    samples.reserve(count + headroom);
    const size_t bytes = count * sizeof(float);
    if (bytes >= kParallelFrom && !reused) {
        auto *base = reinterpret_cast<char *>(samples.data());
        // Only whole aligned 2 MiB pages inside the data are advised: with base at 3 MiB and 20
        // MiB of data, from is 4 MiB and to is 22 MiB.
        const uintptr_t from = (uintptr_t(base) + kHugePage - 1) & ~(kHugePage - 1);
        const uintptr_t to = (uintptr_t(base) + bytes) & ~(kHugePage - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
        // On one CPU the resize below faults the pages in: no pass before it.
        const int n = workers();
        // Each thread zeroes `part` bytes at its own offset; the last also takes what the division
        // leaves over.
        const size_t part = bytes / size_t(n);
        if (n > 1)
            onThreads(n, [&](int i) {
                std::memset(base + part * size_t(i), 0, i == n - 1 ? bytes - part * size_t(i) : part);
            });
    }
    samples.resize(count); // the pages are in: this is a quick second pass
}

bool seeksExactly(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_PCM_16: case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

bool readFramesInParallel(const std::string &path, float *into, int64_t frames, int channels)
{
    const int n = size_t(frames) * size_t(channels) * sizeof(float) >= kParallelFrom ? workers() : 1;
    const int64_t part = frames / n;
    std::atomic<bool> ok = true;
    onThreads(n, [&](int i) {
        const int64_t first = part * i;
        // The last range takes the remainder: 10 frames on 4 threads give 2, 2, 2 and 4. Each
        // thread opens its own handle, so no seek position is shared, and a failed open, channel
        // mismatch, seek or short read clears ok.
        const int64_t count = i == n - 1 ? frames - first : part;
        SF_INFO info{};
        SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file || info.channels != channels || sf_seek(file, first, SEEK_SET) != first ||
            sf_readf_float(file, into + first * channels, count) != count)
            ok = false;
        if (file)
            sf_close(file);
    });
    return ok;
}

} // namespace orv::audio
