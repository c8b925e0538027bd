/*
 * Turns a sound or a stream of frames into a libsndfile file. The public writers check the format
 * with fileInfo, which also switches a WAV that would outgrow RIFF to RF64. writeFrames then opens
 * libsndfile on a descriptor, either the caller's or a draft from saveReplacing, and writes each
 * block the feed gives, refusing a RIFF WAV before it passes its size limit.
 */
#include "audio/codec/SndFileWriter.h"

#include "audio/codec/WavLimit.h"
#include "base/SaveFile.h"

#include <sndfile.h>

#include <cerrno>
#include <sys/stat.h>

namespace orv::audio {

namespace {

// `channelsGiven`: the caller asked for the channel count (else it is the sound's own).
Result<SF_INFO> fileInfo(int format, int sampleRate, int channels, bool channelsGiven)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    // Only an asked-for count above 2 is refused; a sound's own larger count goes on to
    // sf_format_check.
    if (info.channels > 2 && channelsGiven)
        return fail(QStringLiteral("Sounds are written with 1 or 2 channels, not %1.").arg(channels));
    if (!sf_format_check(&info))
        return fail(QStringLiteral("This format cannot hold a sound at %1 Hz with %2 channel(s).")
                        .arg(info.samplerate)
                        .arg(info.channels));
    return info;
}

// A whole WAV past 4 GiB is written as RF64, whose sizes do not wrap.
int containerFor(const Sound &sound, int format, int sampleRate, int channels)
{
    const int frameBytes = wavFrameBytes(format, channels);
    if ((format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || frameBytes == 0 || sound.sampleRate <= 0)
        return format;
    // Estimated output frames with one extra second: 1,000,000 frames at 44100 Hz written at 48000
    // give about 1,088,435 + 48,000 = 1,136,435. Non-WAV formats, a frame size of 0 and a source
    // rate of 0 keep the format as given.
    const double frames = double(sound.frames()) * sampleRate / sound.sampleRate + sampleRate; // with room for the rate conversion
    constexpr double kHeaderRoom = 1 << 20;
    // RF64 keeps the subtype, so only the container changes.
    return frames * frameBytes + kHeaderRoom > double(kMostRiffBytes) ? SF_FORMAT_RF64 | (format & SF_FORMAT_SUBMASK)
                                                                      : format;
}

Result<SF_INFO> fileInfo(const Sound &sound, int format, int sampleRate, int channels)
{
    const int rate = sampleRate > 0 ? sampleRate : sound.sampleRate;
    const int count = channels > 0 ? channels : sound.channels;
    // channelsGiven is true only when the caller set a count, not when it fell back to the
    // sound's.
    return fileInfo(containerFor(sound, format, rate, count), rate, count, channels > 0);
}

int64_t bytesOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? int64_t(info.st_size) : 0;
}

Status writeFrames(int fd, const std::string &path, SF_INFO info, const FrameFeed &feed)
{
    const QString target = QString::fromStdString(path);
    // SF_FALSE leaves the descriptor open on sf_close; the draft or the caller closes it.
    SNDFILE *file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file)
        return fail(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromUtf8(sf_strerror(nullptr))));
    // Float input is clipped rather than wrapped when written as integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A RIFF WAV whose length was not known ahead stops before its sizes would wrap.
    const int frameBytes = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV ? wavFrameBytes(info.format, info.channels) : 0;
    Status written = feed([&](const float *frames, int64_t count) -> Status {
        // Checked before each block against the bytes already in the file, so writing stops before
        // the block that would pass the limit.
        if (framesThatFit(bytesOf(fd), frameBytes, count) < count)
            return fail(QStringLiteral("%1 would hold more than 4 GiB, the most a WAV file holds, so it is not written.")
                            .arg(target));
        // errno is cleared so that a failure setting no system error is reported with libsndfile's
        // own text.
        errno = 0;
        if (sf_writef_float(file, frames, count) != count)
            return fail(errno ? files::systemFailure("Writing", target, errno)
                              : QStringLiteral("Writing %1 failed: %2").arg(target, QString::fromUtf8(sf_strerror(file))));
        return {};
    });
    errno = 0;
    // sf_close runs even after a failed feed; its failure is reported only when the writes
    // succeeded, so the first error is the one returned.
    if (sf_close(file) != 0 && written)
        return fail(errno ? files::systemFailure("Writing", target, errno)
                          : QStringLiteral("Writing %1 failed while finishing the file.").arg(target));
    return written;
}

FrameFeed wholeSound(const Sound &sound, const SF_INFO &info)
{
    // The sound is captured by reference, so the feed must run while the sound lives, as it does
    // within each writer's call.
    return [&sound, rate = info.samplerate, channels = info.channels](const FrameSink &sink) {
        return streamConverted(sound, rate, channels, sink);
    };
}

// Through a draft that replaces the file only once complete.
Status saveFrames(const std::string &path, const SF_INFO &info, const FrameFeed &feed)
{
    return files::saveReplacing(QString::fromStdString(path), [&](const files::Draft &draft) {
        return writeFrames(draft.fd, path, info, feed);
    });
}

} // namespace

int wavSubtypeOf(SampleFormat format)
{
    switch (format) {
    // 8-bit WAV is stored unsigned, so Pcm8 maps to the unsigned subtype.
    case SampleFormat::Pcm8: return SF_FORMAT_PCM_U8;
    case SampleFormat::Pcm16: return SF_FORMAT_PCM_16;
    case SampleFormat::Pcm24: return SF_FORMAT_PCM_24;
    case SampleFormat::Pcm32: return SF_FORMAT_PCM_32;
    case SampleFormat::Float32: return SF_FORMAT_FLOAT;
    }
    return 0;
}

int aiffSubtypeOf(int formatIndex)
{
    // Index 1 and any unlisted index give 0, which writeAiffFile reports as a format that does not
    // exist.
    switch (formatIndex) {
    case 0: return SF_FORMAT_PCM_S8;
    case 2: return SF_FORMAT_PCM_16;
    case 3: return SF_FORMAT_PCM_24;
    case 4: return SF_FORMAT_PCM_32;
    case 5: return SF_FORMAT_FLOAT;
    default: return 0;
    }
}

Status writeSndDescriptor(int fd, const std::string &path, const Sound &sound, int format, int sampleRate,
                          int channels)
{
    auto checked = fileInfo(sound, format, sampleRate, channels);
    if (!checked)
        return checked.error();
    // No draft here: the frames go straight into the caller's descriptor.
    return writeFrames(fd, path, *checked, wholeSound(sound, *checked));
}

Status writeSndFile(const std::string &path, const Sound &sound, int format, int sampleRate,
                    int channels)
{
    // A format the file cannot hold is refused before any draft is made.
    auto checked = fileInfo(sound, format, sampleRate, channels);
    if (!checked)
        return checked.error();
    return saveFrames(path, *checked, wholeSound(sound, *checked));
}

Status writeSndFrames(const std::string &path, int format, int sampleRate, int channels, bool channelsGiven,
                      const FrameFeed &feed)
{
    auto checked = fileInfo(format, sampleRate, channels, channelsGiven);
    if (!checked)
        return checked.error();
    return saveFrames(path, *checked, feed);
}

} // namespace orv::audio
