#include "audio/codec/SndFileWriter.h"

#include "base/SaveFile.h"

#include <sndfile.h>

#include <cerrno>

namespace orv::audio {

namespace {

// `channelsGiven`: the caller asked for the channel count (else it is the sound's own).
Result<SF_INFO> fileInfo(int format, int sampleRate, int channels, bool channelsGiven)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    if (info.channels > 2 && channelsGiven)
        return fail(QStringLiteral("Sounds are written with 1 or 2 channels, not %1.").arg(channels));
    if (!sf_format_check(&info))
        return fail(QStringLiteral("This format cannot hold a sound at %1 Hz with %2 channel(s).")
                        .arg(info.samplerate)
                        .arg(info.channels));
    return info;
}

Result<SF_INFO> fileInfo(const Sound &sound, int format, int sampleRate, int channels)
{
    return fileInfo(format, sampleRate > 0 ? sampleRate : sound.sampleRate, channels > 0 ? channels : sound.channels,
                    channels > 0);
}

Status writeFrames(int fd, const std::string &path, SF_INFO info, const FrameFeed &feed)
{
    const QString target = QString::fromStdString(path);
    SNDFILE *file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file)
        return fail(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromUtf8(sf_strerror(nullptr))));
    // Float input is clipped rather than wrapped when written as integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    Status written = feed([&](const float *frames, int64_t count) -> Status {
        errno = 0;
        if (sf_writef_float(file, frames, count) != count)
            return fail(errno ? files::systemFailure("Writing", target, errno)
                              : QStringLiteral("Writing %1 failed: %2").arg(target, QString::fromUtf8(sf_strerror(file))));
        return {};
    });
    errno = 0;
    if (sf_close(file) != 0 && written)
        return fail(errno ? files::systemFailure("Writing", target, errno)
                          : QStringLiteral("Writing %1 failed while finishing the file.").arg(target));
    return written;
}

FrameFeed wholeSound(const Sound &sound, const SF_INFO &info)
{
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
