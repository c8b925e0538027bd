#include "audio/controls/SampleBlocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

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

void *mapBlock(size_t bytes)
{
    long left = g_blocksGiven.load();
    while (left >= 0)
        if (left == 0 || g_blocksGiven.compare_exchange_weak(left, left - 1))
            break;
    if (left == 0)
        return MAP_FAILED;
    return ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

} // namespace

QString SampleBlocks::noMemoryReason()
{
    return QStringLiteral("The computer ran out of memory: no more of the recording could be kept. Close other "
                          "programs to free memory before recording again.");
}

void SampleBlocks::refuseBlocksAfter(long blocks) { g_blocksGiven.store(blocks < 0 ? -1 : blocks); }

SampleBlocks::SampleBlocks(size_t blockSamples) : m_blockSamples(std::max<size_t>(blockSamples, 1)) {}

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
        void *mapped = mapBlock(bytes);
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
