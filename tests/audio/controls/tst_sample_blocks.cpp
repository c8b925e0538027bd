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
            blocks.append(piece.data(), piece.size());
            added.insert(added.end(), piece.begin(), piece.end());
            EXPECT_EQ(blocks.size(), added.size());
        }
        EXPECT_EQ(blocks.release(), added);
        EXPECT_EQ(blocks.size(), 0u);
        // Emptied by the release, it takes a new recording from the start.
        const float again[] = {7, 8, 9, 10, 11};
        blocks.append(again, 5);
        EXPECT_EQ(blocks.release(), std::vector<float>(again, again + 5));
    }
}

} // namespace
} // namespace orv::audio
