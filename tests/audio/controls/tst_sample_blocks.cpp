// A recording's samples kept in blocks of one size come back whole and in order,
// however the additions fall on the blocks' edges.

#include "audio/controls/SampleBlocks.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orv::audio {
namespace {

struct BlocksCase {
    const char *name;
    size_t blockSamples;
    std::vector<size_t> additions; // samples added each time
};

TEST(SampleBlocks, GivesBackEverySampleInOrderAcrossTheBlockEdges)
{
    const std::vector<BlocksCase> cases{
        {"nothing added", 4, {}},
        {"less than a block", 4, {3}},
        {"exactly one block", 4, {4}},
        {"one past a block", 4, {5}},
        {"additions ending on each edge", 4, {4, 4, 4}},
        {"additions straddling edges", 4, {3, 2, 7, 1, 1, 9}},
        {"one addition over many blocks", 3, {20}},
        {"empty additions between", 4, {2, 0, 2, 0, 5}},
        {"blocks of one sample", 1, {3, 1, 2}},
    };
    for (const BlocksCase &c : cases) {
        SCOPED_TRACE(c.name);
        SampleBlocks blocks(c.blockSamples);
        std::vector<float> added;
        for (size_t count : c.additions) {
            std::vector<float> piece(count);
            std::iota(piece.begin(), piece.end(), float(added.size()));
            EXPECT_TRUE(blocks.append(piece.data(), piece.size()).ok());
            added.insert(added.end(), piece.begin(), piece.end());
            EXPECT_EQ(blocks.size(), added.size());
        }
        EXPECT_EQ(blocks.release(), added);
        EXPECT_EQ(blocks.size(), 0u);
        // Emptied by the release, it takes a new recording from the start.
        const float again[] = {7, 8, 9, 10, 11};
        EXPECT_TRUE(blocks.append(again, 5).ok());
        EXPECT_EQ(blocks.release(), std::vector<float>(again, again + 5));
    }
}

// A block the system refuses is said as a value, never thrown: the addition that needed
// it keeps none of its samples, what was held stays whole, and once blocks are given
// again the samples go on from there.
TEST(SampleBlocks, ARefusedBlockKeepsWhatWasHeldAndSaysMemoryRanOut)
{
    struct RefusedCase {
        const char *name;
        size_t blockSamples;
        std::vector<size_t> additions; // all but the last fit in the blocks given
        long blocksGiven;
    };
    const std::vector<RefusedCase> cases{
        {"the first block refused", 4, {3}, 0},
        {"a second block refused mid addition", 4, {3, 3}, 1},
        {"an addition over several blocks refused", 2, {1, 7}, 1},
        {"refused after several blocks", 2, {2, 2, 2, 1}, 3},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        SampleBlocks::refuseBlocksAfter(c.blocksGiven);
        SampleBlocks blocks(c.blockSamples);
        std::vector<float> held;
        for (size_t i = 0; i + 1 < c.additions.size(); ++i) {
            std::vector<float> piece(c.additions[i], float(i + 1));
            ASSERT_TRUE(blocks.append(piece.data(), piece.size()).ok());
            held.insert(held.end(), piece.begin(), piece.end());
        }
        const std::vector<float> refused(c.additions.back(), -1.0f);
        const Status added = blocks.append(refused.data(), refused.size());
        SampleBlocks::refuseBlocksAfter(-1);
        ASSERT_FALSE(added.ok());
        EXPECT_TRUE(added.reason().contains("ran out of memory")) << added.reason().toStdString();
        EXPECT_EQ(blocks.size(), held.size());
        const float more[] = {5, 6, 7, 8, 9};
        ASSERT_TRUE(blocks.append(more, 5).ok());
        held.insert(held.end(), more, more + 5);
        EXPECT_EQ(blocks.release(), held);
    }
}

} // namespace
} // namespace orv::audio
