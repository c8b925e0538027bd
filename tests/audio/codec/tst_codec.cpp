// Every output format written and read back, MP3 frames checked header by header,
// and bad input refused with a reason.

#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/WavCodecs.h"
#include "audio/dsp/Signals.h"

#include "audio/codec/CodecTest.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "QStringPrinting.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace orv::audio;
using orv::audio::test::CodecTest;
using orv::audio::test::readBytes;
using orv::audio::test::tone;
using orv::audio::test::writeBytes;

namespace {

// Reports libsndfile's subtype bits for the file, or -1 when libsndfile cannot open it, so a
// failed open never equals an expected subtype.
int subtypeOf(const std::string &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return -1;
    sf_close(f);
    return info.format & SF_FORMAT_SUBMASK;
}

// Walks an MP3 stream frame by frame; returns the bit rates (kbps) of all frames,
// or an empty list when a frame header does not parse or the frames miss the file's end.
std::vector<int> mp3FrameBitrates(const std::string &bytes, int *rate = nullptr)
{
    // Bit rates in kbps, indexed by the header's 4-bit field; v1 serves version bits 3 and v2 the
    // other versions.
    static const int v1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int v2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    // Sample rates indexed first by version bits, then by the 2-bit rate field; the zero row
    // belongs to version bits 1, which the header check refuses first.
    static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000},
                                    {44100, 48000, 32000}};
    std::vector<int> bitrates;
    size_t at = 0;
    // Converting through unsigned char keeps bytes above 127 from sign-extending into the header
    // word.
    auto u = [&](size_t i) { return unsigned(static_cast<unsigned char>(bytes[i])); };
    while (at + 4 <= bytes.size()) {
        const unsigned h = u(at) << 24 | u(at + 1) << 16 | u(at + 2) << 8 | u(at + 3);
        const unsigned version = (h >> 19) & 3, layer = (h >> 17) & 3;
        const unsigned brIndex = (h >> 12) & 15, srIndex = (h >> 10) & 3, pad = (h >> 9) & 1;
        // Requires all 11 sync bits, version bits other than 1, layer bits 1 (Layer III), a rate
        // field other than 3 and a bit-rate field other than 0 and 15; any other header ends the
        // walk with an empty list.
        if ((h >> 21) != 0x7FF || version == 1 || layer != 1 || srIndex == 3 || brIndex == 0 ||
            brIndex == 15)
            return {};
        const int kbps = version == 3 ? v1[brIndex] : v2[brIndex];
        const int sr = rates[version][srIndex];
        if (rate)
            *rate = sr;
        // Frame length in bytes: for version bits 3, 128 kbps, 44100 Hz and no padding,
        // 144*128*1000/44100 gives 417 after integer division, and 418 with the padding bit set.
        at += size_t((version == 3 ? 144 : 72) * kbps * 1000 / sr + int(pad));
        bitrates.push_back(kbps);
    }
    // Bytes left over after the last whole frame, or a frame running past the end, make the whole
    // result empty.
    return at == bytes.size() ? bitrates : std::vector<int>{};
}

// A 16-bit mono PCM WAV whose header states `rate`, holding `dataBytes` bytes of silence.
std::string pcmWav(uint32_t rate, uint32_t dataBytes)
{
    // Appends v as width little-endian bytes.
    auto le = [](uint32_t v, int width) {
        std::string out;
        for (int i = 0; i < width; ++i)
            out += char((v >> (8 * i)) & 0xFF);
        return out;
    };
    // With dataBytes 188, the 44-byte header plus the data gives the 232 bytes used below; byte
    // rate and block align assume 2 bytes per frame.
    return "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) + std::string(dataBytes, '\0');
}

} // namespace

TEST_F(CodecTest, WavAndAiffRoundTripKeepRateChannelsFormatAndLength)
{
    // Cases with rate or channels set to 0 keep this source's 48000 Hz and 2 channels, as the
    // checks below expect.
    const Sound stereo = tone(1000, 48000, 2, 0.5f);
    struct Case {
        std::string name;
        int rate, channels;
        int index; // sample format index as the settings store it
        bool aiff;
        int subtype;
    };
    // The same index means different sample formats for WAV and AIFF: 0 is unsigned 8-bit in WAV
    // but signed 8-bit in AIFF, and 2 is 24-bit in WAV but 16-bit in AIFF.
    const Case cases[] = {
        {"u8.wav", 0, 0, 0, false, SF_FORMAT_PCM_U8},
        {"s16.wav", 44100, 1, 1, false, SF_FORMAT_PCM_16},
        {"s24.wav", 22050, 2, 2, false, SF_FORMAT_PCM_24},
        {"s32.wav", 0, 1, 3, false, SF_FORMAT_PCM_32},
        {"f32.wav", 96000, 0, 4, false, SF_FORMAT_FLOAT},
        {"s8.aiff", 8000, 1, 0, true, SF_FORMAT_PCM_S8},
        {"s16.aiff", 0, 0, 2, true, SF_FORMAT_PCM_16},
        {"s24.aiff", 11025, 2, 3, true, SF_FORMAT_PCM_24},
        {"s32.aiff", 32000, 1, 4, true, SF_FORMAT_PCM_32},
        {"f32.aiff", 192000, 2, 5, true, SF_FORMAT_FLOAT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        const orv::Status written =
            c.aiff ? writeAiffFile(path, stereo, {c.rate, c.channels, c.index})
                   : writeWavFile(path, stereo, {c.rate, c.channels, SampleFormat(c.index)});
        ASSERT_TRUE(written) << written.reason();
        auto back = readSoundFile(path);
        ASSERT_TRUE(back) << back.reason();
        EXPECT_EQ(back->sampleRate, c.rate ? c.rate : 48000);
        EXPECT_EQ(back->channels, c.channels ? c.channels : 2);
        EXPECT_EQ(back->durationMs(), 1000);
        EXPECT_EQ(subtypeOf(path), c.subtype);
        float peak = 0;
        for (float v : back->samples)
            peak = std::max(peak, std::abs(v));
        // The 0.02 tolerance covers 8-bit quantisation, whose step is about 0.008 of full scale.
        EXPECT_NEAR(peak, 0.5f, 0.02f);
    }
}

TEST_F(CodecTest, LongTakesReadInPartsComeBackWhole)
{
    // Past the size where reading is split among threads.
    Sound take = tone(60000, 48000, 2, 0.5f, 997.0);
    // An odd stride puts the marks on the two channels in turn.
    for (size_t i = 0; i < take.samples.size(); i += 7919)
        take.samples[i] = -0.25f; // marks that show a misplaced part
    ASSERT_TRUE(writeWavFile(file("long.wav"), take, {0, 0, SampleFormat::Float32}));
    auto back = readSoundFile(file("long.wav"));
    ASSERT_TRUE(back) << back.reason();
    // Float32 is written and read back without change, so the samples must match exactly and in
    // order.
    EXPECT_TRUE(back->samples == take.samples);
}

TEST_F(CodecTest, EveryCodecFormatWritesItsOwnRateAndChannels)
{
    const Sound source = tone(500, 44100, 2, 0.4f);
    const auto &codecs = wavCodecs();
    // The loops below cover every format of every codec; after them, codec 5 and format 1 of codec
    // 2 are expected to be refused.
    ASSERT_EQ(codecs.size(), 5u);
    for (size_t c = 0; c < codecs.size(); ++c) {
        for (size_t f = 0; f < codecs[c].formats.size(); ++f) {
            const auto &format = codecs[c].formats[f];
            SCOPED_TRACE(codecs[c].name + " " + format.name);
            // One path serves all cases, so each write replaces the previous codec's file.
            const std::string path = file("codec.wav");
            const orv::Status written = writeCodecWavFile(path, source, int(c), int(f));
            ASSERT_TRUE(written) << written.reason();
            auto back = readSoundFile(path);
            ASSERT_TRUE(back) << back.reason();
            EXPECT_EQ(back->sampleRate, format.sampleRate);
            EXPECT_EQ(back->channels, format.channels);
            EXPECT_EQ(subtypeOf(path), codecs[c].subtype);
            // Block codecs pad their last block.
            EXPECT_NEAR(double(back->durationMs()), 500.0, 70.0);
        }
    }
    EXPECT_FALSE(writeCodecWavFile(file("x.wav"), source, 5, 0));
    EXPECT_FALSE(writeCodecWavFile(file("x.wav"), source, 2, 1));
}

TEST_F(CodecTest, Mp3FramesAllCarryTheChosenConstantBitRate)
{
    struct Case {
        int rate, channels, kbps;
    };
    const Sound source = tone(3000, 48000, 2, 0.5f, 1000.0);
    for (const Case &c : {Case{44100, 2, 128}, Case{48000, 1, 320}, Case{22050, 1, 64},
                          Case{16000, 2, 160}, Case{8000, 1, 8}, Case{11025, 2, 64}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz " + std::to_string(c.kbps) + " kbps");
        const std::string path = file("take.mp3");
        const orv::Status written = writeMp3File(path, source, {c.rate, c.channels, c.kbps});
        ASSERT_TRUE(written) << written.reason();
        int rate = 0;
        const auto bitrates = mp3FrameBitrates(readBytes(path), &rate);
        // At 44100 Hz, three seconds make about 115 frames of 1152 samples, well over 10.
        ASSERT_GT(bitrates.size(), 10u);
        EXPECT_EQ(rate, c.rate);
        for (int kbps : bitrates)
            ASSERT_EQ(kbps, c.kbps);
        auto back = readSoundFile(path);
        ASSERT_TRUE(back) << back.reason();
        EXPECT_EQ(back->sampleRate, c.rate);
        EXPECT_EQ(back->channels, c.channels);
        // Decoders may keep up to a few frames of encoder delay and padding.
        const double frameMs = (c.rate >= 32000 ? 1152.0 : 576.0) * 1000.0 / c.rate;
        // At 44100 Hz a frame lasts 1152*1000/44100, about 26.1 ms, so up to about 78 ms of
        // difference is accepted.
        EXPECT_NEAR(double(back->durationMs()), 3000.0, 3 * frameMs);
    }
}

TEST_F(CodecTest, Mp3RatesFollowTheMpegVersionOfTheSampleRate)
{
    EXPECT_EQ(mp3CbrRates(44100).front(), 32);
    EXPECT_EQ(mp3CbrRates(48000).back(), 320);
    EXPECT_EQ(mp3CbrRates(22050).back(), 160);
    EXPECT_EQ(mp3CbrRates(8000).back(), 64);
    // 96000 Hz gives an empty list, and writing at that rate is refused below.
    EXPECT_TRUE(mp3CbrRates(96000).empty());
    const Sound source = tone(100, 8000);
    // 128 kbps is above the 64 kbps top expected at 8000 Hz, so the write is refused and must
    // leave no file behind.
    EXPECT_FALSE(writeMp3File(file("a.mp3"), source, {8000, 1, 128}));
    EXPECT_FALSE(writeMp3File(file("b.mp3"), source, {96000, 1, 128}));
    EXPECT_FALSE(fs::exists(file("a.mp3")));
}

TEST_F(CodecTest, ConversionMixesChannelsAndKeepsLength)
{
    Sound stereo = tone(1000, 48000, 2);
    for (int64_t f = 0; f < stereo.frames(); ++f)
        stereo.samples[size_t(f * 2 + 1)] = 0.0f; // right silent: the mono mix halves
    const Sound mono = convertSound(stereo, 0, 1);
    ASSERT_EQ(mono.frames(), stereo.frames());
    // Mono frame 100 comes from stereo frame 100, whose left sample sits at index 200; with the
    // right channel at 0, the mix is half of it.
    EXPECT_FLOAT_EQ(mono.samples[100], stereo.samples[200] / 2);

    const Sound dup = convertSound(mono, 0, 2);
    // Duplicating mono into stereo gives equal left and right samples, checked here for frame 100.
    EXPECT_EQ(dup.samples[201], dup.samples[200]);

    const Sound resampled = convertSound(stereo, 44100, 0);
    // One second at 48000 Hz becomes exactly 44100 frames, and channels 0 keeps both channels.
    EXPECT_EQ(resampled.frames(), 44100);
    EXPECT_EQ(resampled.channels, 2);
}

TEST_F(CodecTest, ResampledWhileWritingMatchesEachChannelResampledAlone)
{
    // Long enough for two blocks of the converter working ahead of the writer; the
    // channels differ so a swap or a shift shows.
    const Sound left = tone(30000, 48000, 1, 0.5f, 440.0), right = tone(30000, 48000, 1, 0.3f, 1234.0); // 1.4 M frames;
    // Interleaves left and right into one stereo sound, frame by frame.
    Sound stereo = left;
    stereo.channels = 2;
    stereo.samples.resize(left.samples.size() * 2);
    for (size_t f = 0; f < left.samples.size(); ++f) {
        stereo.samples[2 * f] = left.samples[f];
        stereo.samples[2 * f + 1] = right.samples[f];
    }
    const Sound both = convertSound(stereo, 44100, 0);
    const Sound l = convertSound(left, 44100, 0), r = convertSound(right, 44100, 0);
    ASSERT_EQ(both.frames(), l.frames());
    // 30 s at 44100 Hz is 1,323,000 frames.
    ASSERT_EQ(both.frames(), 30 * 44100);
    for (int64_t f = 0; f < both.frames(); ++f) {
        // Bit-exact equality shows that each channel of the stereo conversion gets the same result
        // as converting that channel alone.
        ASSERT_EQ(both.samples[size_t(2 * f)], l.samples[size_t(f)]) << f;
        ASSERT_EQ(both.samples[size_t(2 * f + 1)], r.samples[size_t(f)]) << f;
    }
}

TEST_F(CodecTest, BadFilesAreRefusedWithAReason)
{
    const std::string good = file("good.wav");
    ASSERT_TRUE(writeWavFile(good, tone(1000, 8000), {}));
    const std::string bytes = readBytes(good);
    writeBytes(file("empty.wav"), "");
    writeBytes(file("text.wav"), "This is not a sound, only words in a file named like one.\n");
    writeBytes(file("cut.wav"), bytes.substr(0, bytes.size() / 2));
    // Twenty bytes end inside the header, before any sample data.
    writeBytes(file("header.wav"), bytes.substr(0, 20));
    // 232 bytes whose rate would size gigabytes of room for edits.
    writeBytes(file("huge_rate.wav"), pcmWav(0x7FFFFFFF, 188));

    struct Case {
        std::string name;
        QString expected;
    };
    // An empty name makes file() return the test folder itself, whose reason mentions a folder.
    for (const Case &c : {Case{"missing.wav", "does not exist"}, Case{"empty.wav", "is empty"},
                          Case{"text.wav", "not a sound file"}, Case{"cut.wav", "truncated"},
                          Case{"header.wav", "not a sound file"}, Case{"", "folder"},
                          Case{"huge_rate.wav", "claims a sample rate of 2147483647 Hz"}}) {
        SCOPED_TRACE(c.name);
        auto read = readSoundFile(file(c.name));
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.reason().contains(c.expected)) << read.reason();
    }
}

// A FIFO under a take's name, or a link to one, is refused at once: a read never waits
// for a writer that never comes.
TEST_F(CodecTest, AFifoIsRefusedNotWaitedOn)
{
    const std::string fifo = file("fifo.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link checks that the FIFO is also spotted behind a symbolic link.
    ASSERT_EQ(::symlink(fifo.c_str(), file("link.wav").c_str()), 0);
    for (const std::string &path : {fifo, file("link.wav")}) {
        SCOPED_TRACE(path);
        // Reading on its own thread lets the test notice a read that blocks, instead of hanging
        // along with it.
        auto reading = std::async(std::launch::async, [&path] { return readSoundFile(path); });
        if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // A writer that closes at once lets the waiting read go.
            if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);
            FAIL() << "the read waited for a writer";
        }
        auto read = reading.get();
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.reason().contains("is not a file")) << read.reason();
    }
}

// A path is shown as it is, even when it holds what looks like a placeholder.
TEST_F(CodecTest, ReasonsShowPathsWithPercentSignsUnchanged)
{
    const std::string missing = file("take %1 %2.wav");
    const std::string huge = file("huge %2 %1.wav");
    // Uses the same 232-byte header with an absurd rate as the test above.
    writeBytes(huge, pcmWav(0x7FFFFFFF, 188));
    const struct {
        std::string path, expected;
    } cases[] = {
        {missing, "The file " + missing + " does not exist."},
        {huge, "The file " + huge + " is damaged: its header claims a sample rate of 2147483647 Hz."},
    };
    for (const auto &c : cases) {
        auto read = readSoundFile(c.path);
        ASSERT_FALSE(read);
        // Exact equality shows that neither %1 nor %2 in the path was replaced by another value.
        EXPECT_EQ(read.reason(), QString::fromStdString(c.expected));
    }
}

// A take or an export gets the mode any program of the user's would give it.
TEST_F(CodecTest, WrittenFilesFollowTheUmask)
{
    // Saves the caller's umask so it can be restored after the loop.
    const mode_t saved = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(002), mode_t(077)}) {
        ::umask(mask);
        const std::string wav = file("take" + std::to_string(mask) + ".wav");
        const std::string mp3 = file("take" + std::to_string(mask) + ".mp3");
        // The second pass replaces existing files, which must still get the current mask rather
        // than keep their old mode.
        for (int write = 0; write < 2; ++write) { // new, then replacing
            ASSERT_TRUE(writeWavFile(wav, tone(100, 8000), {}));
            ASSERT_TRUE(writeMp3File(mp3, tone(1000, 44100, 2), {44100, 2, 128}));
            for (const std::string &path : {wav, mp3}) {
                struct stat info{};
                ASSERT_EQ(::stat(path.c_str(), &info), 0);
                // For mask 027, the expected mode is 0666 & ~027 = 0640.
                EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << path;
            }
        }
    }
    ::umask(saved);
}

TEST_F(CodecTest, FailedWritesLeaveThePreviousFileAndNoLeftovers)
{
    const std::string take = file("take.wav");
    ASSERT_TRUE(writeWavFile(take, tone(200, 8000), {}));
    const std::string before = readBytes(take);
    const Sound big = tone(2000, 48000, 2);

    // Unknown folder, a format the container cannot hold, and a disk that fills up.
    auto missing = writeWavFile(file("no/such/folder/take.wav"), big, {});
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.reason().contains("folder")) << missing.reason();
    // Codec 2 with format 5 is expected to fail and must leave the existing take untouched.
    EXPECT_FALSE(writeCodecWavFile(take, big, 2, 5));

    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // A 64 KiB cap: two seconds of 48 kHz stereo Float32 need 768,000 bytes of samples, and a
    // minute of 320 kbps MP3 needs about 2.4 MB.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const orv::Status wav = writeWavFile(take, big, {0, 0, SampleFormat::Float32});
    const orv::Status mp3 = writeMp3File(file("take.mp3"), tone(60000, 44100, 2), {44100, 2, 320});
    // The old limit comes back before any check, so later tests write normally.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(wav);
    EXPECT_FALSE(mp3);
    EXPECT_TRUE(wav.reason().contains("take.wav")) << wav.reason();

    // Neither failed write touched the previous take.
    EXPECT_EQ(readBytes(take), before);
    EXPECT_FALSE(fs::exists(file("take.mp3")));
    size_t entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1u); // no temporary file left behind
}
