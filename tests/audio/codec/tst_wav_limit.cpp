// A WAV written as its sound comes in stops at 4 GiB, the most its header's 32-bit
// sizes tell, with a message and a whole file of what came before: it never wraps.
#include "audio/codec/SoundFile.h"
#include "audio/codec/SoundReader.h"
#include "audio/codec/WavLimit.h"
#include "audio/codec/WavStream.h"
#include "audio/codec/CodecTest.h"

#include <QtEndian>

#include <fcntl.h>
#include <fstream>
#include <sndfile.h>
#include <unistd.h>
#include <vector>

namespace orv::audio::test {

using WavLimit = CodecTest;

TEST(WavLimitRule, FramesFitUpToTheLastByteTheSizesTell)
{
    const int64_t header = 44;
    const int64_t most = (kMostRiffBytes + 8 - 1 - header) / 4;
    EXPECT_EQ(framesThatFit(header, 4, most + 10), most);
    EXPECT_EQ(framesThatFit(header, 4, most), most);
    EXPECT_LE(header + most * 4 - 8, kMostRiffBytes) << "the RIFF size of the fullest file is told";
    EXPECT_GT(header + (most + 1) * 4 - 8 + 1, kMostRiffBytes) << "one frame more would wrap";
    EXPECT_EQ(framesThatFit(kMostRiffBytes + 100, 4, 10), 0);
    EXPECT_EQ(framesThatFit(header, 0, 10), 10) << "a compressed format has no such bound here";
}

TEST_F(WavLimit, ARecordingStopsAt4GiBWholeWithAMessage)
{
    const std::string path = file("long.wav");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    {
        auto stream = WavStream::open(fd, path, {48000, 2, SampleFormat::Float32});
        ASSERT_TRUE(stream.ok()) << stream.reason().toStdString();
        const std::vector<float> block(2 * (1 << 20), 0.25f); // 1 Mi frames, 8 MiB
        Status written;
        int64_t handed = 0;
        while (written && handed < (int64_t(5) << 30) / 8) {
            written = stream->write(block.data(), 1 << 20);
            handed += 1 << 20;
        }
        ASSERT_FALSE(written.ok()) << "the stream went past 4 GiB";
        EXPECT_NE(written.reason().indexOf("4 GiB"), -1) << written.reason().toStdString();
        EXPECT_TRUE(stream->close().ok());
        const auto frames = stream->frames();
        auto read = SoundReader::open(path);
        ASSERT_TRUE(read.ok()) << read.reason().toStdString();
        EXPECT_EQ(read->expectedFrames(), frames) << "the header tells every frame written";
    }
    ::close(fd);
    std::ifstream in(path, std::ios::binary);
    char riff[8];
    in.read(riff, 8);
    const int64_t size = int64_t(std::filesystem::file_size(path));
    EXPECT_EQ(int64_t(qFromLittleEndian<quint32>(riff + 4)) + 8, size) << "no size wrapped";
    EXPECT_GT(size, (int64_t(4) << 30) - (int64_t(16) << 20)) << "it stopped only at the limit";
}

// A whole sound past 4 GiB, as a take from memory is written, is RF64 with its true length.
TEST_F(WavLimit, AWholeSoundPast4GiBIsWrittenAsRf64WithItsTrueLength)
{
    // 8 kHz written at 192 kHz, 32-bit float stereo: 190 MB in memory, 4.5 GB on disk.
    constexpr int64_t kSeconds = 2900;
    const Sound sound{8000, 2, std::vector<float>(size_t(2 * 8000 * kSeconds), 0.1f)};
    const std::string path = file("long.wav");
    const Status written = writeWavFile(path, sound, {192000, 2, SampleFormat::Float32});
    ASSERT_TRUE(written.ok()) << written.reason().toStdString();
    std::ifstream in(path, std::ios::binary);
    char kind[4];
    in.read(kind, 4);
    EXPECT_EQ(std::string(kind, 4), "RF64");
    auto read = SoundReader::open(path);
    ASSERT_TRUE(read.ok()) << read.reason().toStdString();
    EXPECT_NEAR(double(read->expectedFrames()), double(kSeconds * 192000), 192000.0) << "its true length, not wrapped";
    EXPECT_GT(read->expectedFrames() * 8, kMostRiffBytes);
}

} // namespace orv::audio::test
