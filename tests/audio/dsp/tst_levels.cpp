// Levels on the 0..32767 scale and the waveform's peak cache.

#include "audio/dsp/Levels.h"
#include "audio/dsp/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv::audio;

TEST(Levels, ScaleRunsFromSilenceToClippedFullScale)
{
    // The scale is |x| × 32768 clipped to 32767. So -0.5 gives 16384, and both 1.0 and 1.7 give
    // 32767.
    EXPECT_EQ(levelOf(0.0f), 0);
    EXPECT_EQ(levelOf(-0.5f), 16384);
    EXPECT_EQ(levelOf(1.0f), 32767);
    EXPECT_EQ(levelOf(1.7f), 32767);
    const std::vector<float> stereo = {0.1f, -0.2f, -0.3f, 0.05f, 0.0f, 1.2f};
    // The samples interleave two channels. Channel 0 has 0.1, -0.3 and 0.0, so its peak is 0.3.
    // Channel 1 has -0.2, 0.05 and 1.2, so it clips to 32767. An empty input still gives one 0 per
    // channel.
    EXPECT_EQ(peakLevels(stereo, 2), (std::vector<int>{levelOf(0.3f), 32767}));
    EXPECT_EQ(peakLevels({}, 2), (std::vector<int>{0, 0}));
}

TEST(Levels, PeakOfFindsTheLargestSampleWhereverItIs)
{
    // Every length around the lanes the scan works in, the peak at every place, either sign.
    for (size_t n = 1; n <= 40; ++n)
        for (size_t at = 0; at < n; ++at)
            for (const float peak : {0.75f, -0.75f}) {
                std::vector<float> v(n);
                for (size_t i = 0; i < n; ++i)
                    v[i] = (i % 2 ? -0.5f : 0.5f) * float(i) / float(n);
                v[at] = peak;
                ASSERT_EQ(peakOf(v), 0.75f) << n << " samples, peak at " << at;
            }
    EXPECT_EQ(peakOf({}), 0.0f);
    const std::vector<float> withNaN = {0.25f, std::nanf(""), -0.5f};
    // The NaN does not become the peak. The result is the 0.5 of -0.5.
    EXPECT_EQ(peakOf(withNaN), 0.5f); // as the normalise's own scan counts it
}

TEST(Levels, ScaledSamplesAreClippedToFullScale)
{
    std::vector<float> v = {0.25f, -0.5f, 0.9f, -0.9f, 0.0f};
    // Each sample is doubled: 0.9 becomes 1.8 and is clipped to 1.0, and -0.5 becomes -1.0
    // exactly.
    scaleClipped(v, 2.0f);
    EXPECT_EQ(v, (std::vector<float>{0.5f, -1.0f, 1.0f, -1.0f, 0.0f}));
}

TEST(Levels, LongSoundsScannedInPartsGiveTheSameCache)
{
    // 300000 ms at 8 kHz is 2.4 million frames, which in blocks of 1000 frames makes 2400 blocks.
    const Sound s = orv::audio::test::tone(300000, 8000, 2, 0.7f, 3.0); // past the split size
    const PeakCache cache = buildPeakCache(s, 1000);
    ASSERT_EQ(cache.blocks(), 2400);
    for (int64_t b = 0; b < cache.blocks(); b += 97) {
        // A block of 1000 stereo frames is 2000 interleaved samples, so block b starts at sample b
        // × 2000. Every 97th block is checked.
        const std::span<const float> part(s.samples.data() + b * 2000, 2000);
        const auto levels = peakLevels(part, 2);
        // The cache stores each block's entries channel by channel, so block b's channel 0 sits at
        // b × 2.
        EXPECT_EQ(levelOf(std::max(-cache.minima[size_t(b * 2)], cache.maxima[size_t(b * 2)])), levels[0]);
    }
    EXPECT_EQ(peakLevels(cache), peakLevels(s.samples, 2));
}

TEST(Levels, PeakCacheHoldsMinAndMaxPerBlockAndChannel)
{
    // Channel 0 counts 0…9 and channel 1 is its negative. Blocks of 4 frames cover frames 0–3, 4–7
    // and 8–9.
    Sound s = orv::audio::test::ramp(10, 1000, 2);
    for (int64_t f = 0; f < 10; ++f)
        s.samples[size_t(f * 2 + 1)] = -float(f);
    const PeakCache cache = buildPeakCache(s, 4);
    ASSERT_EQ(cache.blocks(), 3); // the last block holds two frames
    // Index 0 is block 0 channel 0, index 1 is block 0 channel 1, and indexes 4 and 5 are block 2,
    // the block that holds frames 8 and 9.
    EXPECT_EQ(cache.minima[0], 0.0f);
    EXPECT_EQ(cache.maxima[0], 3.0f);
    EXPECT_EQ(cache.minima[1], -3.0f);
    EXPECT_EQ(cache.maxima[4], 9.0f);
    EXPECT_EQ(cache.minima[5], -9.0f);
    // A peak of 9 is far above full scale, so both channels clip to 32767.
    EXPECT_EQ(peakLevels(cache), (std::vector<int>{32767, 32767}));
    EXPECT_EQ(buildPeakCache(Sound{}, 4).blocks(), 0);
}
