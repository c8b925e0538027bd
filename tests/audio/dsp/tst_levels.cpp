// Levels on the 0..32767 scale and the waveform's peak cache.

#include "audio/dsp/Levels.h"
#include "audio/dsp/Signals.h"

#include <gtest/gtest.h>

using namespace orv::audio;

TEST(Levels, ScaleRunsFromSilenceToClippedFullScale)
{
    EXPECT_EQ(levelOf(0.0f), 0);
    EXPECT_EQ(levelOf(-0.5f), 16384);
    EXPECT_EQ(levelOf(1.0f), 32767);
    EXPECT_EQ(levelOf(1.7f), 32767);
    const std::vector<float> stereo = {0.1f, -0.2f, -0.3f, 0.05f, 0.0f, 1.2f};
    EXPECT_EQ(peakLevels(stereo, 2), (std::vector<int>{levelOf(0.3f), 32767}));
    EXPECT_EQ(peakLevels({}, 2), (std::vector<int>{0, 0}));
}

TEST(Levels, PeakCacheHoldsMinAndMaxPerBlockAndChannel)
{
    Sound s = orv::audio::test::ramp(10, 1000, 2);
    for (int64_t f = 0; f < 10; ++f)
        s.samples[size_t(f * 2 + 1)] = -float(f);
    const PeakCache cache = buildPeakCache(s, 4);
    ASSERT_EQ(cache.blocks(), 3); // the last block holds two frames
    EXPECT_EQ(cache.minima[0], 0.0f);
    EXPECT_EQ(cache.maxima[0], 3.0f);
    EXPECT_EQ(cache.minima[1], -3.0f);
    EXPECT_EQ(cache.maxima[4], 9.0f);
    EXPECT_EQ(cache.minima[5], -9.0f);
    EXPECT_EQ(buildPeakCache(Sound{}, 4).blocks(), 0);
}
