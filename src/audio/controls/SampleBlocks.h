#pragma once
// The samples of a running recording, kept in blocks of one fixed size: adding to it
// never moves what it holds, so the work of each addition stays the same however long
// the recording grows. A block's first writes cost a fault a page, which on a virtual
// machine makes a fresh block cost the thread that fills it 10 ms and more: a thread of
// its own maps and fills the next block ahead, so the thread that adds samples takes a
// block ready for use. It holds its samples and at most two blocks more.

#include "base/Result.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace orv::audio {

class SampleBlocks {
public:
    // 262144 samples, 1 MB a block: a block's first writes and its release cost about
    // the same however large it is, so fewer blocks cost less.
    static constexpr size_t kDefaultBlockSamples = size_t(1) << 18;

    explicit SampleBlocks(size_t blockSamples = kDefaultBlockSamples);
    ~SampleBlocks();
    SampleBlocks(SampleBlocks &&) noexcept;
    SampleBlocks &operator=(SampleBlocks &&) noexcept;

    // Adds all of `samples`, or none of them where the system refuses a block (it has
    // no memory left): then it holds what it held before and says so.
    Status append(const float *samples, size_t count);
    size_t size() const { return m_size; }

    // For tests of a system out of memory: the next `blocks` blocks mapped anywhere are
    // given, every one after them is refused as the system refuses one; a negative
    // count gives every block again.
    static void refuseBlocksAfter(long blocks);
    // What the recording tells the user where memory ran out.
    static QString noMemoryReason();

    // All the samples, in order, in one vector; each block goes as soon as it is
    // copied, so the two together never hold much more than the samples once.
    // Leaves this empty.
    std::vector<float> release();

private:
    // Each block is mapped from the system and unmapped when it goes, so its memory is
    // back with the system at once, wherever it lay.
    struct Unmap {
        size_t bytes;
        void operator()(float *block) const;
    };
    using Block = std::unique_ptr<float, Unmap>;
    class Supply; // the thread that prepares the next block
    // Maps blocks until they hold `samples`; false where the system refused one.
    bool holdRoomFor(size_t samples);

    size_t m_blockSamples;
    std::vector<Block> m_blocks;
    std::unique_ptr<Supply> m_supply;
    size_t m_size = 0;
};

} // namespace orv::audio
