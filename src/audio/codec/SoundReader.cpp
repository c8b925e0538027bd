#include "audio/codec/SoundReader.h"

#include "audio/codec/ParallelLoad.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace orv::audio {

namespace fs = std::filesystem;

namespace {

// Header values beyond any real take: the file is damaged or hostile.
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 256;
// The most sample frames one byte of a file can hold per channel (compressed subtypes
// such as ADPCM and GSM included), so a header never sizes more than the file could.
constexpr int64_t kMaxFramesPerByte = 64;

// The path as a reason shows it.
QString pathText(const std::string &path) { return QString::fromStdString(path); }

Status checkHeader(const std::string &path, const SF_INFO &info)
{
    if (info.channels <= 0 || info.samplerate <= 0)
        return fail(QStringLiteral("The file %1 holds no usable sound.").arg(pathText(path)));
    if (info.samplerate > kMaxSampleRate)
        return fail(QStringLiteral("The file %1 is damaged: its header claims a sample rate of %2 Hz.")
                        .arg(pathText(path), QString::number(info.samplerate)));
    if (info.channels > kMaxChannels)
        return fail(QStringLiteral("The file %1 is damaged: its header claims %2 channels.")
                        .arg(pathText(path), QString::number(info.channels)));
    return {};
}

Status checkReadable(const std::string &path)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return fail(QStringLiteral("The file %1 does not exist.").arg(pathText(path)));
    if (fs::is_directory(status))
        return fail(QStringLiteral("%1 is a folder, not a sound file.").arg(pathText(path)));
    // A FIFO or a device under a take's name would be waited on for ever.
    if (!fs::is_regular_file(status))
        return fail(QStringLiteral("%1 is not a file.").arg(pathText(path)));
    if (fs::file_size(path, ec) == 0)
        return fail(QStringLiteral("The file %1 is empty.").arg(pathText(path)));
    return {};
}

// libsndfile quietly shortens a sound whose data chunk runs past the end of the file;
// its parser log tells ("data : 16000 (should be 7956)"). A length field left at 0 or
// 0xFFFFFFFF by a streaming writer is not a truncation.
bool dataChunkCut(SNDFILE *file)
{
    std::string log(8192, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), int(log.size()));
    for (const char *chunk : {"data : ", "SSND : "}) {
        for (size_t at = log.find(chunk); at != std::string::npos; at = log.find(chunk, at + 1)) {
            unsigned long long said = 0, real = 0;
            if (std::sscanf(log.c_str() + at + 7, "%llu (should be %llu)", &said, &real) == 2 &&
                said > real && said != 0xFFFFFFFFull)
                return true;
        }
    }
    return false;
}

} // namespace

Result<SoundReader> SoundReader::open(const std::string &path)
{
    if (Status s = checkReadable(path); !s)
        return s.error();
    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    std::error_code ec;
    const auto bytes = int64_t(fs::file_size(path, ec));
    return opened(path, file, info, ec ? 0 : bytes);
}

Result<SoundReader> SoundReader::open(int fd, const std::string &path)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return fail(QStringLiteral("%1 is not a file.").arg(pathText(path)));
    if (status.st_size == 0)
        return fail(QStringLiteral("The file %1 is empty.").arg(pathText(path)));
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || ::lseek(own, 0, SEEK_SET) != 0) {
        if (own >= 0)
            ::close(own);
        return fail(QStringLiteral("The file %1 could not be read.").arg(pathText(path)));
    }
    SF_INFO info{};
    // Closed by the library from here on, also when it refuses the file.
    SNDFILE *file = sf_open_fd(own, SFM_READ, &info, SF_TRUE);
    return opened(path, file, info, int64_t(status.st_size));
}

Result<SoundReader> SoundReader::opened(const std::string &path, sf_private_tag *file, const SF_INFO &info, int64_t bytes)
{
    if (!file)
        return fail(QStringLiteral("The file %1 is not a sound file this program can read (%2).")
                        .arg(pathText(path), QString::fromUtf8(sf_strerror(nullptr))));
    SoundReader reader;
    reader.m_path = path;
    reader.m_file = file;
    if (Status header = checkHeader(path, info); !header)
        return header.error();
    if (dataChunkCut(file))
        return fail(QStringLiteral("The file %1 is truncated: it ends before the sound its header announces.")
                        .arg(pathText(path)));
    reader.m_sampleRate = info.samplerate;
    reader.m_channels = info.channels;
    reader.m_format = info.format;
    // The header's length (an estimate for a compressed stream) is never trusted beyond
    // what the file's real size could hold; a shortfall then reads as a truncation.
    int64_t expected = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    reader.m_expected = std::min<int64_t>(expected, bytes * kMaxFramesPerByte / info.channels);
    return reader;
}

SoundReader::SoundReader(SoundReader &&other) noexcept { *this = std::move(other); }

SoundReader &SoundReader::operator=(SoundReader &&other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_file = std::exchange(other.m_file, nullptr);
        m_sampleRate = other.m_sampleRate;
        m_channels = other.m_channels;
        m_format = other.m_format;
        m_expected = other.m_expected;
        m_position = other.m_position;
    }
    return *this;
}

SoundReader::~SoundReader() { close(); }

void SoundReader::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
}

bool SoundReader::lengthEstimated() const { return (m_format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }

int64_t SoundReader::read(float *into, int64_t frames)
{
    if (!m_file || frames <= 0)
        return 0;
    const int64_t got = std::max<int64_t>(sf_readf_float(m_file, into, frames), 0);
    m_position += got;
    return got;
}

bool SoundReader::seek(int64_t frame)
{
    if (!m_file)
        return false;
    if (seeksExactly(m_format)) {
        if (sf_seek(m_file, frame, SEEK_SET) != frame)
            return false;
        m_position = frame;
        return true;
    }
    // A compressed stream: from the start again, reading up to the frame.
    if (frame < m_position) {
        SF_INFO info{};
        SNDFILE *again = sf_open(m_path.c_str(), SFM_READ, &info);
        if (!again || info.channels != m_channels) {
            if (again)
                sf_close(again);
            return false;
        }
        sf_close(m_file);
        m_file = again;
        m_position = 0;
    }
    std::vector<float> skipped(size_t(4096 * m_channels));
    while (m_position < frame)
        if (read(skipped.data(), std::min<int64_t>(4096, frame - m_position)) == 0)
            return false;
    return true;
}

int SoundReader::error() const { return m_file ? sf_error(m_file) : SF_ERR_NO_ERROR; }

Status SoundReader::checkLoaded(int64_t got, int error) const
{
    if (error != SF_ERR_NO_ERROR && got == 0)
        return fail(QStringLiteral("The file %1 could not be read: %2.")
                        .arg(pathText(m_path), QString::fromUtf8(sf_error_number(error))));
    if (got < m_expected && !lengthEstimated())
        return fail(QStringLiteral("The file %1 is truncated: it holds %2 of the %3 sample frames its header announces.")
                        .arg(pathText(m_path), QString::number(got), QString::number(m_expected)));
    if (got == 0)
        return fail(QStringLiteral("The file %1 holds no sound.").arg(pathText(m_path)));
    return {};
}

} // namespace orv::audio
