// Each edit on a small generated sound, at the ends and on empty ranges, and its undo.

#include "audio/dsp/Edits.h"
#include "audio/dsp/Silence.h"
#include "audio/dsp/UndoStack.h"
#include "audio/dsp/Signals.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv::audio;
using orv::audio::test::join;
using orv::audio::test::ramp;
using orv::audio::test::silence;
using orv::audio::test::tone;

namespace {

// First sample of each frame: with a ramp, the original frame index.
std::vector<float> firstChannel(const Sound &s)
{
    // With a ramp, this gives back the original frame index of each frame left after an edit.
    std::vector<float> out;
    for (int64_t f = 0; f < s.frames(); ++f)
        out.push_back(s.samples[size_t(f * s.channels)]);
    return out;
}

// Joins half-open spans [from, to). Negative values become 0, so {-2, 0} stands for two silent
// frames. For example, seq({{0,3},{6,10}}) gives 0 1 2 6 7 8 9.
std::vector<float> seq(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<float> out;
    for (auto [from, to] : spans)
        for (int v = from; v < to; ++v)
            out.push_back(v < 0 ? 0.0f : float(v));
    return out;
}

} // namespace

TEST(Edits, ChangeTheRightFramesAndUndoRestoresThem)
{
    struct Case {
        std::string name;
        std::function<EditRecord(Sound &)> edit;
        std::vector<float> expected; // first channel; -1 marks inserted silence
    };
    const std::vector<float> none;
    // A range running past the end, such as {7, 99}, stops at the last frame. "flatten" zeroes
    // frames 8 and 9 and keeps the length. "paste insert" copies frames 8 and 9 and puts them in
    // at frame 1, which gives 0 8 9 1 … 9.
    const Case cases[] = {
        {"delete middle", [](Sound &s) { return deleteFrames(s, {3, 6}); }, seq({{0, 3}, {6, 10}})},
        {"delete at start", [](Sound &s) { return deleteFrames(s, {0, 2}); }, seq({{2, 10}})},
        {"delete to end", [](Sound &s) { return deleteFrames(s, {7, 99}); }, seq({{0, 7}})},
        {"delete empty", [](Sound &s) { return deleteFrames(s, {4, 4}); }, seq({{0, 10}})},
        {"delete all", [](Sound &s) { return deleteFrames(s, {0, 10}); }, none},
        {"crop middle", [](Sound &s) { return cropToFrames(s, {2, 5}); }, seq({{2, 5}})},
        {"crop to ends", [](Sound &s) { return cropToFrames(s, {0, 10}); }, seq({{0, 10}})},
        {"crop empty", [](Sound &s) { return cropToFrames(s, {4, 4}); }, none},
        {"silence at 0", [](Sound &s) { return insertSilence(s, 0, 2); }, seq({{-2, 0}, {0, 10}})},
        {"silence at end", [](Sound &s) { return insertSilence(s, 10, 1); }, seq({{0, 10}, {-1, 0}})},
        {"silence past end", [](Sound &s) { return insertSilence(s, 50, 1); }, seq({{0, 10}, {-1, 0}})},
        {"silence none", [](Sound &s) { return insertSilence(s, 5, 0); }, seq({{0, 10}})},
        {"flatten", [](Sound &s) { return flattenFrames(s, {8, 10}); }, seq({{0, 8}, {-2, 0}})},
        {"paste insert", [](Sound &s) { return insertSound(s, 1, copyFrames(s, {8, 10})); },
         seq({{0, 1}, {8, 10}, {1, 10}})},
        {"paste replace", [](Sound &s) { return replaceSound(s, copyFrames(s, {8, 10})); },
         seq({{8, 10}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The ramp is 10 frames of stereo at 1000 Hz, with both samples of frame f equal to f.
        const Sound original = ramp(10, 1000, 2);
        Sound s = original;
        const EditRecord record = c.edit(s);
        EXPECT_EQ(firstChannel(s), c.expected);
        // firstChannel sees only channel 0, so the total sample count also checks that channel 1
        // lost or gained the same frames.
        ASSERT_EQ(s.samples.size(), c.expected.size() * 2);
        // The EditRecord alone must bring back every sample exactly, for each kind of edit.
        revert(s, record);
        EXPECT_EQ(s.samples, original.samples);
    }
}

TEST(Edits, NormalizeReachesTheLevelWithoutClipping)
{
    struct Case {
        double level;
        float inputPeak, expectedPeak;
    };
    // The level is a percent of full scale. 50 % turns a 0.25 peak into 0.5, and 90 % lowers a 1.0
    // peak to 0.9. A level of 150 stops at a peak of 1.0 instead of going past full scale.
    for (const Case &c : {Case{50.0, 0.25f, 0.5f}, Case{100.0, 0.5f, 1.0f}, Case{90.0, 1.0f, 0.9f},
                          Case{150.0, 0.5f, 1.0f}, Case{100.0, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.level);
        // At 8000 Hz a 1000 Hz sine steps by π/4 per frame, so frame 2 falls on the crest. The
        // measured peak is therefore the amplitude itself, close enough for 1e-4.
        const Sound original = tone(100, 8000, 2, c.inputPeak, 1000.0);
        Sound s = original;
        const EditRecord record = normalizeFrames(s, {0, s.frames()}, c.level);
        float peak = 0;
        for (float v : s.samples)
            peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, c.expectedPeak, 1e-4f);
        revert(s, record);
        EXPECT_EQ(s.samples, original.samples);
    }
    Sound quiet = silence(100);
    // Silence has no peak to scale from, so the record holds no splices.
    EXPECT_TRUE(normalizeFrames(quiet, {0, quiet.frames()}, 100.0).splices.empty());
}

TEST(Silence, AudibleRangeFindsFirstAndLastFrameAboveTheThreshold)
{
    // 100 ms of silence is 800 frames at 8 kHz, and the 200 ms tone ends at frame 2400. The tone
    // starts at sin(0) = 0, and its crossings fall below the threshold, hence the small
    // tolerances.
    const Sound s = join(join(silence(100), tone(200, 8000, 1, 0.5f, 1000.0)), silence(300));
    const FrameRange r = audibleRange(s, 1000);
    EXPECT_NEAR(double(r.begin), 800.0, 2.0);
    EXPECT_NEAR(double(r.end), 2400.0, 4.0);
    // A sound with no frame above the threshold gives the empty range {0, 0}.
    EXPECT_EQ(audibleRange(silence(500), 0), (FrameRange{0, 0}));

    // ±0.5 is level 16384 on the 0..32767 scale. At threshold 1000 the range spans every frame,
    // with its end exclusive, and at 16384 it spans none.
    Sound edges = silence(10);
    edges.samples.front() = 0.5f;
    edges.samples.back() = -0.5f;
    EXPECT_EQ(audibleRange(edges, 1000), (FrameRange{0, edges.frames()}));
    // A level equal to the threshold is silence.
    EXPECT_EQ(audibleRange(edges, 16384), (FrameRange{0, 0}));
}

TEST(Silence, RemovalTakesSilentRunsInsideTheRangeOnly)
{
    // 100 ms tone, 50 ms gap, 100 ms tone, 30 ms tail at 8 kHz.
    const Sound t = tone(100, 8000, 1, 0.5f, 1000.0);
    // At 8 kHz the two tones are 800 frames each, the gap 400 and the tail 240, so `all` is 2240.
    const Sound original = join(join(join(t, silence(50)), t), silence(30));
    struct Case {
        std::string name;
        FrameRange range;
        int64_t minFrames, expectedFrames;
    };
    const int64_t all = original.frames();
    // Only the silence inside the range may go. With the range at the last 100 frames, those 100
    // go even though they are fewer than 160. The range {0, 800} holds only the first tone, whose
    // short near-zero runs stay.
    const Case cases[] = {
        {"whole tail", {all - 240, all}, 160, all - 240},
        {"part of the tail", {all - 100, all}, 160, all - 100},
        {"gap and tail", {0, all}, 160, all - 400 - 240},
        {"short runs kept", {0, 800}, 160, all},
        {"empty range", {5, 5}, 160, all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sound s = original;
        const EditRecord record = removeSilence(s, c.range, 300, c.minFrames);
        // Zero crossings of the tone are short runs: the gap and tail go, the tones stay.
        EXPECT_NEAR(double(s.frames()), double(c.expectedFrames), 4.0);
        revert(s, record);
        EXPECT_EQ(s.samples, original.samples);
    }
    Sound quiet = silence(200);
    // A sound that is silent throughout is removed whole and ends with 0 frames.
    removeSilence(quiet, {0, quiet.frames()}, 10, 160);
    EXPECT_EQ(quiet.frames(), 0);
}

TEST(UndoStack, KeepsTheNewestEditsWithinItsBounds)
{
    const Sound original = tone(1000, 8000, 1, 0.5f); // not 16-bit exact: kept as floats
    Sound s = original;
    // This stack holds at most 3 records.
    UndoStack stack(3, 1 << 20);
    // Five deletes of 100 frames each are pushed. Only the newest 3 stay, so undoing all of them
    // brings back 300 frames, and 200 stay lost.
    for (int i = 0; i < 5; ++i)
        stack.push(deleteFrames(s, {0, 100}));
    EXPECT_EQ(stack.size(), 3u);
    while (stack.undo(s)) {
    }
    EXPECT_EQ(s.frames(), original.frames() - 200);
    EXPECT_FALSE(stack.canUndo());

    // The 4000-frame record, kept as floats, is far past this limit of 1000 on its own. Pushing a
    // second record therefore drops the first.
    UndoStack tight(10, 1000);
    Sound t = original;
    tight.push(deleteFrames(t, {0, 4000}));
    tight.push(deleteFrames(t, {0, 100}));
    EXPECT_EQ(tight.size(), 1u); // over budget, but the last edit stays undoable
    EXPECT_TRUE(tight.undo(t));
    EXPECT_EQ(t.frames(), original.frames() - 4000);
}

TEST(UndoStack, TheScanFindsThePeakAndAnOffGridSampleWhereverTheyAre)
{
    // Every length around the lanes the scan works in, the sample at every place.
    for (size_t n = 1; n <= 40; ++n)
        for (size_t at = 0; at < n; ++at) {
            std::vector<float> v(n);
            for (size_t i = 0; i < n; ++i)
                v[i] = float(int(i % 7) - 3) / 32768.0f; // on the 16-bit grid
            v[at] = -0.75f;
            // Lengths from 1 to 40, with the odd sample at every place, reach the leftover samples
            // past any whole lane.
            SampleScan scan = scanSamples(v);
            ASSERT_EQ(scan.peak, 0.75f) << n << " samples, peak at " << at;
            ASSERT_TRUE(scan.exact16) << n << " samples";
            // 0.3 / 32768 lies between two grid steps, so one such sample is enough to make the
            // whole scan inexact.
            v[at] = 0.3f / 32768.0f;
            scan = scanSamples(v);
            ASSERT_FALSE(scan.exact16) << n << " samples, off the grid at " << at;
        }
}

TEST(UndoStack, SixteenBitSoundsAreKeptAtHalfSizeAndRestoredExactly)
{
    Sound s = tone(1000, 8000, 2, 0.5f);
    // Rounding to multiples of 1/32768 makes every sample an exact 16-bit value, as if it were
    // read from a 16-bit file.
    for (float &v : s.samples)
        v = std::round(v * 32768.0f) / 32768.0f;
    const Sound original = s;
    const EditRecord record = normalizeFrames(s, {0, s.frames()}, 100.0);
    // 1000 ms of stereo at 8 kHz is 16000 samples, or 64000 bytes as floats. Kept as 16-bit
    // values, the record must stay under 32000 bytes plus 1024.
    EXPECT_LT(record.bytes(), original.samples.size() * sizeof(float) / 2 + 1024);
    revert(s, record);
    EXPECT_EQ(s.samples, original.samples);
}
