// How a recording joins the held sound in each recording mode.

#include "SoundFixtures.h"

#include "audio/controls/RecorderTake.h"

#include <gtest/gtest.h>

namespace orv::audio {
namespace {

// Lets each MergeCase row spell its expected samples as a brace list, so EXPECT_EQ compares them
// against merged.samples as a whole vector.
std::vector<float> values(std::initializer_list<float> list) { return list; }

// Builds a sound of frames * channels samples that all equal `value`. It defaults to 1000 Hz mono,
// where one frame lasts one millisecond, so the positions in milliseconds below count frames
// directly.
Sound constantSound(int frames, float value, int rate = 1000, int channels = 1)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    sound.samples.assign(size_t(frames * channels), value);
    return sound;
}

// One merge to check. At the held sound's 1000 Hz, positionMs is also a frame index into it.
struct MergeCase {
    RecordingMode mode;
    int64_t positionMs;
    std::vector<float> expected;
};

// mergeTake places the 2-frame recording into the 4-frame ramp. mergedFrames and mergedTakeFrames
// must give the same length as the samples actually merged.
TEST(RecorderTake, EachModePlacesTheRecordingAndClampsThePosition)
{
    const Sound held = test::countingSound(4); // 0 1 2 3 at 1000 Hz: 1 ms a frame
    const Sound recorded = constantSound(2, 9);
    // An Insert at 99 ms lies past the 4 frames, so it lands at the end, as an append does, and an
    // Insert at -5 lands at 0. An Overwrite at 3 covers frame 3 and runs one frame past the end,
    // which gives 5 frames. An Overwrite at 99 appends. New drops the held sound and keeps the
    // recording alone.
    const std::vector<MergeCase> cases{
        {RecordingMode::New, 2, values({9, 9})},
        {RecordingMode::Append, 0, values({0, 1, 2, 3, 9, 9})},
        {RecordingMode::Insert, 0, values({9, 9, 0, 1, 2, 3})},
        {RecordingMode::Insert, 2, values({0, 1, 9, 9, 2, 3})},
        {RecordingMode::Insert, 99, values({0, 1, 2, 3, 9, 9})},
        {RecordingMode::Insert, -5, values({9, 9, 0, 1, 2, 3})},
        {RecordingMode::Overwrite, 1, values({0, 9, 9, 3})},
        {RecordingMode::Overwrite, 3, values({0, 1, 2, 9, 9})},
        {RecordingMode::Overwrite, 99, values({0, 1, 2, 3, 9, 9})},
    };
    for (const MergeCase &c : cases) {
        const Sound merged = mergeTake(held, recorded, c.mode, c.positionMs);
        EXPECT_EQ(merged.samples, c.expected) << int(c.mode) << " at " << c.positionMs;
        // Both the frame count and the insert position go through the same clamp into [0,
        // held.frames()]. For example, 99 becomes 4 and -5 becomes 0.
        EXPECT_EQ(merged.frames(), mergedFrames(held.frames(), recorded.frames(), c.mode,
                                                std::clamp<int64_t>(c.positionMs, 0, held.frames())));
        // mergedTakeFrames takes milliseconds and both rates, the way the recorder has them at its
        // Stop, before any samples are merged.
        EXPECT_EQ(merged.frames(), mergedTakeFrames(held.frames(), held.sampleRate, recorded.frames(),
                                                    recorded.sampleRate, c.mode, c.positionMs));
    }
}

// The take's length is told at its Stop, before the merge: a recording of another rate
// is fitted to the length told, whatever its converter gives.
TEST(RecorderTake, TheLengthToldBeforeTheMergeIsTheMergedLength)
{
    // The held sound is 1 s of mono at 44100 Hz. Each recording differs in rate and is stereo, so
    // both the rate and the channel count must be converted before the merge.
    const Sound held = constantSound(44100, 0.1f, 44100, 1);
    for (int rate : {8000, 11025, 22050, 48000, 96000}) {
        // The frame counts include tiny and odd ones, where the rounding of a converted length can
        // differ by a frame.
        for (int recordedFrames : {1, 7, 333, 4097, 24000, 48001}) {
            const Sound recorded = constantSound(recordedFrames, 0.5f, rate, 2);
            for (RecordingMode mode : {RecordingMode::Append, RecordingMode::Insert, RecordingMode::Overwrite}) {
                // 600 ms falls inside the held second, so Insert and Overwrite both split the held
                // sound.
                const Sound merged = mergeTake(held, recorded, mode, 600);
                EXPECT_EQ(merged.frames(), mergedTakeFrames(held.frames(), held.sampleRate, recorded.frames(),
                                                            recorded.sampleRate, mode, 600))
                    << recordedFrames << " frames at " << rate << ", mode " << int(mode);
            }
        }
    }
}

TEST(RecorderTake, AnEmptyHeldSoundBecomesTheRecordingInItsOwnFormat)
{
    const Sound recorded = constantSound(3, 0.25f, 22050, 2);
    for (RecordingMode mode : {RecordingMode::Append, RecordingMode::Insert, RecordingMode::Overwrite}) {
        // The empty held sound is 44100 Hz mono, yet the result keeps the recording's 22050 Hz
        // stereo, unchanged sample for sample.
        const Sound merged = mergeTake(Sound{44100, 1, {}}, recorded, mode, 0);
        EXPECT_EQ(merged.sampleRate, 22050);
        EXPECT_EQ(merged.channels, 2);
        EXPECT_EQ(merged.samples, recorded.samples);
    }
}

TEST(RecorderTake, ARecordingOfAnotherFormatIsConvertedToTheHeldSounds)
{
    const Sound held = constantSound(44100, 0.1f, 44100, 1);      // 1 s mono
    const Sound recorded = constantSound(24000, 0.5f, 48000, 2);  // 0.5 s stereo
    // The recording is 24000 frames at 48000 Hz, which is 0.5 s. At 44100 Hz that makes 22050
    // frames, appended after the held 44100. The tolerance of 2 allows for the converter's
    // rounding.
    const Sound merged = mergeTake(held, recorded, RecordingMode::Append, 0);
    EXPECT_EQ(merged.sampleRate, 44100);
    EXPECT_EQ(merged.channels, 1);
    EXPECT_NEAR(double(merged.frames()), 44100 + 22050, 2);
    // Frame 44100 + 11025 is the middle of the converted recording, far from the join where the
    // held 0.1 meets the 0.5.
    EXPECT_NEAR(merged.samples[size_t(44100 + 11025)], 0.5f, 0.01f);
}

} // namespace
} // namespace orv::audio
