#include "audio/codec/SoundFile.h"

#include "audio/codec/FrameConverter.h"
#include "audio/codec/ParallelLoad.h"
#include "audio/codec/SndFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orv::audio {

namespace fs = std::filesystem;

namespace {

// Header values beyond any real take: the file is damaged or hostile.
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 256;
// The most sample frames one byte of a file can hold per channel (compressed subtypes
// such as ADPCM and GSM included), so a header never sizes more than the file could.
constexpr int64_t kMaxFramesPerByte = 64;

// Leaves room for short inserts (silence, pastes) without moving the whole take. Sized
// from the take itself, so a header's rate alone never reserves memory.
size_t editHeadroom(int64_t frames, int channels, int sampleRate)
{
    return size_t(frames / 50 + std::min(int64_t(sampleRate) * 2, frames)) * size_t(channels);
}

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
    if (fs::file_size(path, ec) == 0)
        return fail(QStringLiteral("The file %1 is empty.").arg(pathText(path)));
    return {};
}

int wavSubtype(SampleFormat format)
{
    switch (format) {
    case SampleFormat::Pcm8: return SF_FORMAT_PCM_U8;
    case SampleFormat::Pcm16: return SF_FORMAT_PCM_16;
    case SampleFormat::Pcm24: return SF_FORMAT_PCM_24;
    case SampleFormat::Pcm32: return SF_FORMAT_PCM_32;
    case SampleFormat::Float32: return SF_FORMAT_FLOAT;
    }
    return 0;
}

int aiffSubtype(int formatIndex)
{
    switch (formatIndex) {
    case 0: return SF_FORMAT_PCM_S8;
    case 2: return SF_FORMAT_PCM_16;
    case 3: return SF_FORMAT_PCM_24;
    case 4: return SF_FORMAT_PCM_32;
    case 5: return SF_FORMAT_FLOAT;
    default: return 0;
    }
}

bool isMpeg(const SF_INFO &info) { return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }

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

// Reads from the current position to the end, growing the sound as needed: the
// length of a compressed stream is only an estimate.
int64_t readRest(SNDFILE *file, Sound &sound, int64_t got, int &error)
{
    const int64_t block = 1 << 16;
    const size_t ch = size_t(sound.channels);
    for (;;) {
        if (sound.samples.size() < size_t(got + block) * ch)
            sound.samples.resize(size_t(got + block) * ch);
        const int64_t n = sf_readf_float(file, sound.samples.data() + size_t(got) * ch, block);
        if (n <= 0)
            break;
        got += n;
    }
    error = sf_error(file);
    return got;
}

// One thread from the start, for a file whose parallel read fell short (so the reason
// and the frames actually there are known).
int64_t readAll(const std::string &path, Sound &sound, int64_t expected, int &error)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = sf_error(nullptr);
        return 0;
    }
    const int64_t got = std::max<int64_t>(sf_readf_float(file, sound.samples.data(), expected), 0);
    error = sf_error(file);
    sf_close(file);
    return got;
}

Result<Sound> readChecked(const std::string &path)
{
    if (Status s = checkReadable(path); !s)
        return s.error();

    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return fail(QStringLiteral("The file %1 is not a sound file this program can read (%2).")
                        .arg(pathText(path), QString::fromUtf8(sf_strerror(nullptr))));
    if (Status header = checkHeader(path, info); !header) {
        sf_close(file);
        return header.error();
    }

    Sound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    if (dataChunkCut(file)) {
        sf_close(file);
        return fail(QStringLiteral("The file %1 is truncated: it ends before the sound its header announces.")
                        .arg(pathText(path)));
    }
    // The header's length (an estimate for a compressed stream) is never trusted beyond
    // what the file's real size could hold; a shortfall then reads as a truncation.
    std::error_code ec;
    const auto bytes = int64_t(fs::file_size(path, ec));
    int64_t expected = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    expected = std::min<int64_t>(expected, (ec ? 0 : bytes) * kMaxFramesPerByte / info.channels);
    sizeForLoad(sound.samples, size_t(expected * info.channels),
                editHeadroom(expected, info.channels, info.samplerate));

    int64_t got = 0;
    int error = SF_ERR_NO_ERROR;
    if (seeksExactly(info.format)) {
        sf_close(file);
        if (readFramesInParallel(path, sound.samples.data(), expected, info.channels))
            got = expected;
        else
            got = readAll(path, sound, expected, error);
    } else {
        got = readRest(file, sound, 0, error);
        sf_close(file);
    }
    sound.samples.resize(size_t(got * info.channels));

    if (error != SF_ERR_NO_ERROR && got == 0)
        return fail(QStringLiteral("The file %1 could not be read: %2.")
                        .arg(pathText(path), QString::fromUtf8(sf_error_number(error))));
    if (got < expected && !isMpeg(info))
        return fail(QStringLiteral("The file %1 is truncated: it holds %2 of the %3 sample frames its header announces.")
                        .arg(pathText(path), QString::number(got), QString::number(expected)));
    if (got == 0)
        return fail(QStringLiteral("The file %1 holds no sound.").arg(pathText(path)));
    return sound;
}

} // namespace

Result<Sound> readSoundFile(const std::string &path)
{
    try {
        return readChecked(path);
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("The file %1 is too large to load into memory.").arg(pathText(path)));
    }
}

void recycleSamples(std::vector<float> &&samples) { keepSpare(std::move(samples)); }

Status writeWavFile(const std::string &path, const Sound &sound, const WavSpec &spec)
{
    const int subtype = wavSubtype(spec.format);
    if (!subtype)
        return fail("Unknown WAV sample format.");
    return writeSndFile(path, sound, SF_FORMAT_WAV | subtype, spec.sampleRate, spec.channels);
}

Status writeWavDescriptor(int fd, const std::string &path, const Sound &sound, const WavSpec &spec)
{
    const int subtype = wavSubtype(spec.format);
    if (!subtype)
        return fail("Unknown WAV sample format.");
    return writeSndDescriptor(fd, path, sound, SF_FORMAT_WAV | subtype, spec.sampleRate, spec.channels);
}

Status writeAiffFile(const std::string &path, const Sound &sound, const AiffSpec &spec)
{
    const int subtype = aiffSubtype(spec.formatIndex);
    if (!subtype)
        return fail(QStringLiteral("AIFF sample format %1 does not exist.").arg(spec.formatIndex));
    return writeSndFile(path, sound, SF_FORMAT_AIFF | subtype, spec.sampleRate, spec.channels);
}

Sound convertSound(const Sound &sound, int sampleRate, int channels)
{
    Sound out;
    out.sampleRate = sampleRate > 0 ? sampleRate : sound.sampleRate;
    out.channels = channels > 0 ? channels : sound.channels;
    const double ratio = double(out.sampleRate) / double(sound.sampleRate > 0 ? sound.sampleRate : 1);
    out.samples.reserve(size_t(double(sound.frames()) * ratio + 64) * size_t(out.channels));
    Status converted = streamConverted(sound, out.sampleRate, out.channels,
                                       [&](const float *frames, int64_t count) -> Status {
        out.samples.insert(out.samples.end(), frames, frames + count * out.channels);
        return {};
    });
    if (!converted)
        out.samples.clear();
    return out;
}

} // namespace orv::audio
