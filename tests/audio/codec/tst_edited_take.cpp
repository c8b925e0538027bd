// A take edited where it lies against the same edits of the whole take in memory:
// after every edit the two hold the same frames, sample for sample, and find the same
// audible range.

#include "audio/codec/EditedTake.h"
#include "audio/codec/SndFileWriter.h"
#include "audio/codec/SoundFile.h"
#include "audio/dsp/Edits.h"
#include "audio/dsp/Signals.h"
#include "audio/dsp/Silence.h"

#include "audio/codec/CodecTest.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "QStringPrinting.h"

#include <string>
#include <vector>

using namespace orv::audio;
using orv::audio::test::CodecTest;
using orv::audio::test::join;
using orv::audio::test::silence;
using orv::audio::test::tone;

namespace {

// A hum at `level` (below or above a threshold), `ms` long.
Sound hum(int ms, int rate, int channels, float level) { return tone(ms, rate, channels, level, 50.0); }

// Silence, speech-like tones with a quiet stretch between them, silence.
Sound spoken(int rate, int channels)
{
    // The parts add up to 2680 ms: 300 of silence, 900 of tone, a 250 ms hum, 700 of the louder
    // tone, a 120 ms hum and 410 of silence.
    Sound s = join(silence(300, rate, channels), tone(900, rate, channels, 0.4f, 310.0));
    s = join(s, hum(250, rate, channels, 0.004f));
    s = join(s, tone(700, rate, channels, 0.7f, 190.0));
    return join(s, join(hum(120, rate, channels, 0.006f), silence(410, rate, channels)));
}

// One step, applied alike to the whole take in memory and to the edited take. a and b bound a
// range, except for Insert, where b is a count of frames. level is used only by Normalize, and
// threshold only by RemoveSilence and Audible.
struct Op {
    enum Kind { Remove, Crop, Insert, Normalize, RemoveSilence, Audible } kind;
    int64_t a = 0, b = 0; // frames; below 0: counted from the end
    double level = 0;
    int threshold = 0;
};

// Turns a position from the end into one from the start. For example, -9600 on a take of 128640
// frames gives 119040.
int64_t at(int64_t frame, int64_t frames) { return frame < 0 ? frames + frame : frame; }

} // namespace

// Each case writes its sound in its own format and loads it twice: once whole, as the reference,
// and once as an EditedTake. Every step is then run on both, and the two must agree after it.
TEST_F(CodecTest, AnEditedTakeHoldsWhatTheSameEditsOfTheWholeTakeGive)
{
    struct Case {
        std::string name;
        Sound sound;
        int format;
        std::vector<Op> ops;
    };
    // The formats cover 16-bit, 24-bit and float PCM, plus IMA ADPCM. The positions in the third
    // case sit on or one frame beside powers of two.
    const std::vector<Case> cases = {
        {"a batch run's steps", spoken(48000, 1), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {{Op::Remove, 0, 4800}, {Op::Remove, -9600, -0}, {Op::Audible, 0, 0, 0, 1000},
          {Op::RemoveSilence, -14000, -0, 0, 1000}, {Op::Insert, 0, 7211}, {Op::RemoveSilence, 0, 9000, 0, 1000},
          {Op::Normalize, 0, 0, 85.0}, {Op::Audible, 0, 0, 0, 1000}}},
        {"normalised twice, edited between and after", spoken(44100, 2), SF_FORMAT_WAV | SF_FORMAT_FLOAT,
         {{Op::Normalize, 0, 0, 50.0}, {Op::Insert, 30001, 1000}, {Op::Normalize, 0, 0, 100.0},
          {Op::Audible, 0, 0, 0, 328}, {Op::Remove, 20000, 20500}, {Op::RemoveSilence, 0, -0, 0, 328},
          {Op::Audible, 0, 0, 0, 200}, {Op::Normalize, 0, 0, 120.0}}},
        {"cut into many pieces off the block edges", spoken(48000, 2), SF_FORMAT_WAV | SF_FORMAT_PCM_24,
         {{Op::Remove, 4095, 4097}, {Op::Insert, 8191, 3}, {Op::Remove, 16383, 20481}, {Op::Insert, 0, 5000},
          {Op::Insert, -0, 4000}, {Op::Audible, 0, 0, 0, 1000}, {Op::Crop, 2000, -3000},
          {Op::Audible, 0, 0, 0, 20000}, {Op::Normalize, 0, 0, 99.0}, {Op::Remove, 70000, 70001}}},
        // 48 kHz: the louder tone begins at frame 69600; a block begins at 69632.
        {"a block cut in two has the peak of its kept part", spoken(48000, 1), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {{Op::Crop, 0, 69642}, {Op::Normalize, 0, 0, 100.0}}},
        {"decoded whole: no exact seeking", spoken(48000, 1), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM,
         {{Op::Audible, 0, 0, 0, 328}, {Op::Crop, 1000, -1000}, {Op::Normalize, 0, 0, 89.0},
          {Op::RemoveSilence, 0, -0, 0, 100}}},
        {"silent throughout", silence(700, 8000, 1), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {{Op::Audible, 0, 0, 0, 0}, {Op::Normalize, 0, 0, 100.0}, {Op::RemoveSilence, 0, -0, 0, 0},
          {Op::Insert, 0, 100}, {Op::Audible, 0, 0, 0, 10}}},
        {"everything cut, then padded", spoken(8000, 1), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {{Op::Remove, 0, -0}, {Op::Insert, 0, 400}, {Op::Normalize, 0, 0, 100.0}, {Op::Audible, 0, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("take.wav");
        ASSERT_TRUE(writeSndFile(path, c.sound, c.format, 0, 0));
        auto loaded = readSoundFile(path);
        ASSERT_TRUE(loaded) << loaded.reason();
        // Only this copy is edited with the dsp functions; the take is edited through its own
        // methods.
        Sound whole = *loaded;
        auto opened = EditedTake::open(path);
        ASSERT_TRUE(opened) << opened.reason();
        EditedTake &take = *opened;
        // Both must describe the same take before any step, or every later comparison would be
        // meaningless.
        ASSERT_EQ(take.frames(), whole.frames());
        ASSERT_EQ(take.sampleRate(), whole.sampleRate);
        ASSERT_EQ(take.channels(), whole.channels);
        for (size_t i = 0; i < c.ops.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const Op &op = c.ops[i];
            // The length is taken before the step, so negative positions count from the end as it
            // stood before this edit.
            const int64_t frames = whole.frames();
            const FrameRange range{at(op.a, frames), at(op.b, frames)};
            switch (op.kind) {
            case Op::Remove:
                deleteFrames(whole, range);
                take.remove(range);
                break;
            case Op::Crop:
                cropToFrames(whole, range);
                take.crop(range);
                break;
            case Op::Insert:
                // Only range.begin is a position here; op.b is passed unchanged as the number of
                // silent frames.
                insertSilence(whole, range.begin, op.b);
                take.insertSilence(range.begin, op.b);
                break;
            case Op::Normalize:
                // The reference normalises its full current range, while the take's normalize
                // takes no range and covers the whole take.
                normalizeFrames(whole, {0, frames}, op.level);
                ASSERT_TRUE(take.normalize(op.level));
                break;
            case Op::RemoveSilence:
                // Both sides get the same threshold and the same 960, so their results can be
                // compared frame for frame.
                removeSilence(whole, range, op.threshold, 960);
                ASSERT_TRUE(take.removeSilence(range, op.threshold, 960));
                break;
            case Op::Audible: {
                // This step edits nothing; the take and the reference must find equal ranges, and
                // the frame check below still runs.
                auto found = take.audibleRange(op.threshold);
                ASSERT_TRUE(found) << found.reason();
                EXPECT_EQ(*found, audibleRange(whole, op.threshold));
                break;
            }
            }
            ASSERT_EQ(take.frames(), whole.frames());
            // The buffer holds frames times channels samples, the size of the reference's sample
            // vector.
            std::vector<float> samples(whole.samples.size());
            ASSERT_TRUE(take.read(0, take.frames(), samples.data()));
            // The floats are compared for exact equality, with no tolerance, so any rounding
            // difference fails the step.
            ASSERT_TRUE(samples == whole.samples);
        }
        // The sound the take finally gives must also match, not only what read returns.
        auto held = take.toSound();
        ASSERT_TRUE(held) << held.reason();
        EXPECT_TRUE(held->samples == whole.samples);
    }
}

// Each bad file must make open fail with the same reason text that readSoundFile gives. The file
// "missing.wav" is never written, "empty.wav" has no bytes, "cut.wav" holds the first half of a
// good file, and "no_frames.wav" is written from an empty Sound.
TEST_F(CodecTest, AnEditedTakeOpensOnlyWhatALoadOpens)
{
    const std::string good = file("good.wav");
    ASSERT_TRUE(writeWavFile(good, tone(500, 8000), {}));
    const std::string bytes = orv::audio::test::readBytes(good);
    orv::audio::test::writeBytes(file("empty.wav"), "");
    orv::audio::test::writeBytes(file("cut.wav"), bytes.substr(0, bytes.size() / 2));
    Sound none;
    ASSERT_TRUE(writeWavFile(file("no_frames.wav"), none, {}));
    for (const std::string name : {"missing.wav", "empty.wav", "cut.wav", "no_frames.wav"}) {
        SCOPED_TRACE(name);
        auto opened = EditedTake::open(file(name));
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.reason(), readSoundFile(file(name)).reason());
    }
    auto opened = EditedTake::open(good);
    ASSERT_TRUE(opened) << opened.reason();
    // 500 ms at 8000 Hz is 4000 frames, which must read back as 500 ms.
    EXPECT_EQ(opened->durationMs(), 500);
}
