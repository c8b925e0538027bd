#include "audio/controls/SampleBlocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdint>
#include <cstring>
#include <new>
#include <exception>

#include <sys/mman.h>

namespace orv::audio {

namespace {

// Memory written for the first time costs a fault a page, which on a virtual machine
// makes copying a long take take many times its copy; in 2 MB pages that cost all but
// goes. Only a hint: the system may decline it.
void preferLargePages(const float *start, size_t samples)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start + samples)) & ~(kLarge - 1);
    if (to > from)
        (void)::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void)start, (void)samples;
#endif
}

// Blocks still given before the refusals a test asked for begin; negative: no refusals.
std::atomic<long> g_blocksGiven{-1};

// Every page of the block is made present at once, without a fault a page: about a
// third of the work of faulting them in one by one as they are written.
void *mapBlock(size_t bytes)
{
    long left = g_blocksGiven.load();
    while (left >= 0)
        if (left == 0 || g_blocksGiven.compare_exchange_weak(left, left - 1))
            break;
    if (left == 0)
        return MAP_FAILED;
    return ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
}

} // namespace

// One block kept ready: taking it asks for the next. A block the system refuses here
// is no failure: the taker maps one itself, and that one says whether memory is left.
class SampleBlocks::Supply {
public:
    explicit Supply(size_t bytes) : m_bytes(bytes), m_thread([this] { run(); }) {}
    ~Supply()
    {
        {
            std::lock_guard lock(m_lock);
            m_quitting = true;
        }
        m_wake.notify_one();
        m_thread.join();
        if (m_ready)
            ::munmap(m_ready, m_bytes);
    }
    // The ready block, or null when none is ready yet.
    float *take()
    {
        float *block = nullptr;
        {
            std::lock_guard lock(m_lock);
            std::swap(block, m_ready);
            m_wanted = true;
        }
        m_wake.notify_one();
        return block;
    }

private:
    void run()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [this] { return m_wanted || m_quitting; });
            if (m_quitting)
                return;
            m_wanted = false;
            lock.unlock();
            void *mapped = mapBlock(m_bytes);
            lock.lock();
            if (mapped != MAP_FAILED && !m_ready)
                m_ready = static_cast<float *>(mapped);
            else if (mapped != MAP_FAILED)
                ::munmap(mapped, m_bytes);
        }
    }

    const size_t m_bytes;
    std::mutex m_lock;
    std::condition_variable m_wake;
    float *m_ready = nullptr;
    bool m_wanted = true; // the first block is prepared at once
    bool m_quitting = false;
    std::thread m_thread; // last: it uses every member above
};

QString SampleBlocks::noMemoryReason()
{
    return QStringLiteral("The computer ran out of memory: no more of the recording could be kept. Close other "
                          "programs to free memory before recording again.");
}

void SampleBlocks::refuseBlocksAfter(long blocks) { g_blocksGiven.store(blocks < 0 ? -1 : blocks); }

SampleBlocks::SampleBlocks(size_t blockSamples) : m_blockSamples(std::max<size_t>(blockSamples, 1))
{
    try {
        m_supply = std::make_unique<Supply>(m_blockSamples * sizeof(float));
    } catch (const std::exception &) {
        // No thread to be had: each block is mapped as it is needed.
    }
}

SampleBlocks::~SampleBlocks() = default;
SampleBlocks::SampleBlocks(SampleBlocks &&) noexcept = default;
SampleBlocks &SampleBlocks::operator=(SampleBlocks &&) noexcept = default;

void SampleBlocks::Unmap::operator()(float *block) const { ::munmap(block, bytes); }

bool SampleBlocks::holdRoomFor(size_t samples)
{
    const size_t bytes = m_blockSamples * sizeof(float);
    while (m_blocks.size() * m_blockSamples < samples) {
        if (m_blocks.size() == m_blocks.capacity()) {
            try {
                m_blocks.reserve(std::max<size_t>(64, m_blocks.size() * 2)); // the list, not the samples
            } catch (const std::bad_alloc &) {
                return false;
            }
        }
        void *mapped = m_supply ? m_supply->take() : nullptr;
        if (!mapped)
            mapped = mapBlock(bytes); // none ready yet: mapped here, as the supply would
        if (mapped == MAP_FAILED)
            return false; // the blocks mapped so far stay, for the next addition
        m_blocks.emplace_back(static_cast<float *>(mapped), Unmap{bytes}); // room reserved: never throws
    }
    return true;
}

Status SampleBlocks::append(const float *samples, size_t count)
{
    if (!holdRoomFor(m_size + count))
        return fail(noMemoryReason());
    while (count > 0) {
        const size_t used = m_size % m_blockSamples;
        const size_t taken = std::min(count, m_blockSamples - used);
        std::memcpy(m_blocks[m_size / m_blockSamples].get() + used, samples, taken * sizeof(float));
        m_size += taken;
        samples += taken;
        count -= taken;
    }
    return {};
}

std::vector<float> SampleBlocks::release()
{
    std::vector<float> all;
    all.reserve(m_size);
    preferLargePages(all.data(), m_size);
    size_t left = m_size;
    for (Block &block : m_blocks) {
        const size_t taken = std::min(left, m_blockSamples);
        all.insert(all.end(), block.get(), block.get() + taken);
        block.reset();
        left -= taken;
    }
    m_blocks.clear();
    m_size = 0;
    return all;
}

} // namespace orv::audio
