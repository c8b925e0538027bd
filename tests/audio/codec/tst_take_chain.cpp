// A take streamed from file to file (cut, normalised, converted, written) against the
// same work on the whole take in memory: the files written must be the same, byte for
// byte, and a take that cannot be read fails with the same reason and leaves nothing.

#include "audio/codec/SndFileWriter.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/TakeChain.h"
#include "audio/dsp/Edits.h"
#include "audio/dsp/Silence.h"

#include "audio/codec/CodecTest.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "QStringPrinting.h"
#include "WavBytes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace orv::audio;
using orv::audio::test::CodecTest;
using orv::audio::test::readBytes;

namespace {

constexpr int64_t kBlock = 1 << 16; // the chain's block: edges on and beside it are cases

// `lead` quiet frames (a hum at `quiet`, below the threshold), `body` frames of two
// tones at up to `loud` (the channels differ; its first and last frames loud on the
// last channel), `tail` quiet frames.
Sound take(int rate, int channels, int64_t lead, int64_t body, int64_t tail, float quiet, float loud)
{
    Sound s;
    s.sampleRate = rate;
    s.channels = channels;
    const int64_t frames = lead + body + tail;
    s.samples.resize(size_t(frames * channels));
    for (int64_t f = 0; f < frames; ++f) {
        const bool inBody = f >= lead && f < lead + body;
        for (int c = 0; c < channels; ++c) {
            const double hz = 220.0 * (c + 1) + 13.0;
            const float level = inBody ? loud * (0.6f + 0.4f * float(f % 977) / 977.0f) : quiet;
            s.samples[size_t(f * channels + c)] = level * float(std::sin(2.0 * M_PI * hz * double(f) / rate));
        }
        if (body > 0 && (f == lead || f == lead + body - 1))
            s.samples[size_t(f * channels + channels - 1)] = -loud; // the body's edges are exact
    }
    return s;
}

// The same work on the whole take held in memory, as the editor's steps do it.
orv::Status inMemory(const std::string &from, const std::string &to, const TakeChain &chain)
{
    auto sound = readSoundFile(from);
    if (!sound)
        return sound.error();
    cropToFrames(*sound, audibleRange(*sound, chain.threshold));
    normalizeFrames(*sound, {0, sound->frames()}, chain.levelPercent);
    return writeWavFile(to, *sound, chain.output);
}

} // namespace

TEST_F(CodecTest, TakeChainWritesTheFileTheWholeTakeInMemoryGives)
{
    const double minus05dB = 100.0 * std::pow(10.0, -0.5 / 20.0);
    struct Case {
        std::string name;
        Sound sound;
        int inFormat; // how the take is stored
        TakeChain chain;
    };
    const Case cases[] = {
        {"stereo 48 kHz to 44.1 kHz 16 bit, -0.5 dB, edges in later blocks",
         take(48000, 2, 100000, 150000, 70000, 0.005f, 0.3f), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {328, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
        {"mono float take at its own rate, 24 bit, 90 %", take(44100, 1, 5000, 80000, 30000, 0.009f, 0.7f),
         SF_FORMAT_WAV | SF_FORMAT_FLOAT, {328, 90.0, {0, 0, SampleFormat::Pcm24}}},
        {"mono 22.05 kHz to stereo 44.1 kHz", take(22050, 1, 3000, 40000, 3000, 0.0f, 0.2f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, {328, 100.0, {44100, 2, SampleFormat::Pcm16}}},
        {"stereo mixed to mono at 16 kHz, float", take(48000, 2, 20000, 90000, 9000, 0.004f, 0.5f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_24, {328, minus05dB, {16000, 1, SampleFormat::Float32}}},
        {"ADPCM take (no exact seeking: read again from the start)", take(48000, 2, 70000, 60000, 20000, 0.005f, 0.4f),
         SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, {328, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
        {"edges on block boundaries", take(48000, 1, kBlock, kBlock, kBlock, 0.0f, 0.5f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, {328, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
        {"edges beside block boundaries", take(48000, 1, kBlock - 1, kBlock + 2, kBlock - 1, 0.0f, 0.5f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, {328, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
        {"loud from the first frame to the last", take(48000, 2, 0, 200000, 0, 0.0f, 0.9f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, {328, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
        {"not normalised", take(48000, 2, 9000, 90000, 9000, 0.005f, 0.3f), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
         {328, 0.0, {44100, 0, SampleFormat::Pcm16}}},
        {"quiet throughout: an empty file", take(48000, 2, 90000, 0, 0, 0.009f, 0.0f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, {328, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
        {"threshold 0: only true silence is cut", take(48000, 1, 20000, 20000, 20000, 0.0f, 0.5f),
         SF_FORMAT_WAV | SF_FORMAT_PCM_16, {0, minus05dB, {44100, 0, SampleFormat::Pcm16}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = file("take"), streamed = file("streamed.wav"), whole = file("whole.wav");
        ASSERT_TRUE(writeSndFile(in, c.sound, c.inFormat, 0, 0));
        const orv::Status mine = writeTakeChain(in, streamed, c.chain);
        ASSERT_TRUE(mine) << mine.reason();
        const orv::Status theirs = inMemory(in, whole, c.chain);
        ASSERT_TRUE(theirs) << theirs.reason();
        const QByteArray a = orv::test::withoutPeakTime(QByteArray::fromStdString(readBytes(streamed)));
        const QByteArray b = orv::test::withoutPeakTime(QByteArray::fromStdString(readBytes(whole)));
        const bool audible = !audibleRange(c.sound, c.chain.threshold).empty();
        EXPECT_EQ(a.size() > 44, audible) << a.size() << " bytes"; // 44: a header alone
        EXPECT_TRUE(a == b) << "streamed " << a.size() << " bytes, in memory " << b.size() << " bytes";
    }
}

TEST_F(CodecTest, TakeChainOnATakeThatCannotBeReadFailsAsALoadDoesAndLeavesNothing)
{
    const std::string good = file("good.wav");
    ASSERT_TRUE(writeWavFile(good, take(8000, 1, 100, 8000, 100, 0.0f, 0.5f), {}));
    const std::string bytes = readBytes(good);
    orv::audio::test::writeBytes(file("empty.wav"), "");
    orv::audio::test::writeBytes(file("cut.wav"), bytes.substr(0, bytes.size() / 2));
    orv::audio::test::writeBytes(file("text.wav"), "Words in a file named like a sound.\n");
    Sound none;
    none.sampleRate = 48000;
    ASSERT_TRUE(writeWavFile(file("no_frames.wav"), none, {})); // a header and no sound
    fs::remove(good);
    for (const std::string name : {"missing.wav", "empty.wav", "cut.wav", "text.wav", "no_frames.wav"}) {
        SCOPED_TRACE(name);
        const orv::Status chained = writeTakeChain(file(name), file("out.wav"), {328, 90.0, {44100, 0}});
        ASSERT_FALSE(chained);
        auto loaded = readSoundFile(file(name));
        ASSERT_FALSE(loaded);
        EXPECT_EQ(chained.reason(), loaded.reason());
        EXPECT_FALSE(fs::exists(file("out.wav")));
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 4u); // the four bad takes: no draft left behind
}
