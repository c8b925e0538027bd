#include "audio/controls/SampleBlocks.h"

#include <algorithm>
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

} // namespace

SampleBlocks::SampleBlocks(size_t blockSamples) : m_blockSamples(std::max<size_t>(blockSamples, 1)) {}

void SampleBlocks::Unmap::operator()(float *block) const { ::munmap(block, bytes); }

void SampleBlocks::append(const float *samples, size_t count)
{
    while (count > 0) {
        const size_t used = m_size % m_blockSamples;
        if (used == 0) {
            const size_t bytes = m_blockSamples * sizeof(float);
            void *mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                throw std::bad_alloc(); // as any allocation of the program that finds no memory
            m_blocks.emplace_back(static_cast<float *>(mapped), Unmap{bytes});
        }
        const size_t taken = std::min(count, m_blockSamples - used);
        std::memcpy(m_blocks.back().get() + used, samples, taken * sizeof(float));
        m_size += taken;
        samples += taken;
        count -= taken;
    }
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
