/*
 * Loads sound files into memory and exports WAV and AIFF. readSoundFile sizes the buffer once from
 * the reader's expected length plus editing headroom. It then fills the buffer by parallel exact
 * reads for plain PCM and float files, or block by block otherwise, and turns an allocation
 * failure into a readable error. The writers map their specs to libsndfile subtypes and hand off
 * to SndFileWriter; convertSound collects streamConverted's output in memory.
 */
#include "audio/codec/SoundFile.h"

#include "audio/codec/FrameConverter.h"
#include "audio/codec/ParallelLoad.h"
#include "audio/codec/SndFileWriter.h"
#include "audio/codec/SoundReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orv::audio {

namespace fs = std::filesystem;

namespace {

// Leaves room for short inserts (silence, pastes) without moving the whole take. Sized
// from the take itself, so a header's rate alone never reserves memory.
size_t editHeadroom(int64_t frames, int channels, int sampleRate)
{
    // A fiftieth of the take plus two seconds, or the whole take if shorter: 10 minutes of 48 kHz
    // stereo is 28.8M frames, giving 576,000 + 96,000 = 672,000 frames, or 1,344,000 samples.
    return size_t(frames / 50 + std::min(int64_t(sampleRate) * 2, frames)) * size_t(channels);
}

// The path as a reason shows it.
QString pathText(const std::string &path) { return QString::fromStdString(path); }

// Reads from the current position to the end, growing the sound as needed: the
// length of a compressed stream is only an estimate.
int64_t readRest(SoundReader &reader, Sound &sound, int &error)
{
    const int64_t block = 1 << 16;
    const size_t ch = size_t(sound.channels);
    int64_t got = 0;
    for (;;) {
        // Grows only when the next block would not fit, so the buffer sizeForLoad made is used
        // first.
        if (sound.samples.size() < size_t(got + block) * ch)
            sound.samples.resize(size_t(got + block) * ch);
        const int64_t n = reader.read(sound.samples.data() + size_t(got) * ch, block);
        if (n <= 0)
            break;
        got += n;
    }
    error = reader.error();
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
    // Reads into the buffer already sized for `expected`; a negative count becomes 0.
    const int64_t got = std::max<int64_t>(sf_readf_float(file, sound.samples.data(), expected), 0);
    error = sf_error(file);
    sf_close(file);
    return got;
}

Result<Sound> readChecked(const std::string &path)
{
    auto opened = SoundReader::open(path);
    if (!opened)
        return opened.error();
    SoundReader &reader = *opened;
    Sound sound;
    sound.sampleRate = reader.sampleRate();
    sound.channels = reader.channels();
    const int64_t expected = reader.expectedFrames();
    sizeForLoad(sound.samples, size_t(expected * sound.channels),
                editHeadroom(expected, sound.channels, sound.sampleRate));

    int64_t got = 0;
    int error = SF_ERR_NO_ERROR;
    if (seeksExactly(reader.format())) {
        // The reader is closed before the threads each open the file themselves.
        reader.close();
        if (readFramesInParallel(path, sound.samples.data(), expected, sound.channels))
            got = expected;
        else
            got = readAll(path, sound, expected, error);
    } else {
        got = readRest(reader, sound, error);
        reader.close();
    }
    // Trims to the frames actually read before checkLoaded gets that count and the error.
    sound.samples.resize(size_t(got * sound.channels));
    if (Status loaded = reader.checkLoaded(got, error); !loaded)
        return loaded.error();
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
    const int subtype = wavSubtypeOf(spec.format);
    if (!subtype)
        return fail("Unknown WAV sample format.");
    return writeSndFile(path, sound, SF_FORMAT_WAV | subtype, spec.sampleRate, spec.channels);
}

Status writeWavDescriptor(int fd, const std::string &path, const Sound &sound, const WavSpec &spec)
{
    const int subtype = wavSubtypeOf(spec.format);
    if (!subtype)
        return fail("Unknown WAV sample format.");
    return writeSndDescriptor(fd, path, sound, SF_FORMAT_WAV | subtype, spec.sampleRate, spec.channels);
}

Status writeAiffFile(const std::string &path, const Sound &sound, const AiffSpec &spec)
{
    const int subtype = aiffSubtypeOf(spec.formatIndex);
    if (!subtype)
        return fail(QStringLiteral("AIFF sample format %1 does not exist.").arg(spec.formatIndex));
    return writeSndFile(path, sound, SF_FORMAT_AIFF | subtype, spec.sampleRate, spec.channels);
}

Sound convertSound(const Sound &sound, int sampleRate, int channels)
{
    Sound out;
    out.sampleRate = sampleRate > 0 ? sampleRate : sound.sampleRate;
    out.channels = channels > 0 ? channels : sound.channels;
    // A source rate of 0 counts as 1, so there is no division by zero; the reservation adds 64
    // frames of slack.
    const double ratio = double(out.sampleRate) / double(sound.sampleRate > 0 ? sound.sampleRate : 1);
    out.samples.reserve(size_t(double(sound.frames()) * ratio + 64) * size_t(out.channels));
    Status converted = streamConverted(sound, out.sampleRate, out.channels,
                                       [&](const float *frames, int64_t count) -> Status {
        out.samples.insert(out.samples.end(), frames, frames + count * out.channels);
        return {};
    });
    // A failed conversion returns the new rate and channel count with no samples.
    if (!converted)
        out.samples.clear();
    return out;
}

} // namespace orv::audio
