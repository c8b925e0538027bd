#include "audio/codec/SndFileWriter.h"

#include "audio/codec/FrameConverter.h"
#include "base/SaveFile.h"

#include <sndfile.h>

#include <cerrno>

namespace orv::audio {

namespace {

Result<SF_INFO> fileInfo(const Sound &sound, int format, int sampleRate, int channels)
{
    SF_INFO info{};
    info.samplerate = sampleRate > 0 ? sampleRate : sound.sampleRate;
    info.channels = channels > 0 ? channels : sound.channels;
    info.format = format;
    if (info.channels > 2 && channels > 0)
        return fail(QStringLiteral("Sounds are written with 1 or 2 channels, not %1.").arg(channels));
    if (!sf_format_check(&info))
        return fail(QStringLiteral("This format cannot hold a sound at %1 Hz with %2 channel(s).")
                        .arg(info.samplerate)
                        .arg(info.channels));
    return info;
}

} // namespace

Status writeSndDescriptor(int fd, const std::string &path, const Sound &sound, int format, int sampleRate,
                          int channels)
{
    auto checked = fileInfo(sound, format, sampleRate, channels);
    if (!checked)
        return checked.error();
    SF_INFO info = *checked;
    const QString target = QString::fromStdString(path);
    SNDFILE *file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file)
        return fail(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromUtf8(sf_strerror(nullptr))));
    // Float input is clipped rather than wrapped when written as integers.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    Status written = streamConverted(sound, info.samplerate, info.channels,
                                     [&](const float *frames, int64_t count) -> Status {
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

Status writeSndFile(const std::string &path, const Sound &sound, int format, int sampleRate,
                    int channels)
{
    // A format the file cannot hold is refused before any draft is made.
    if (auto checked = fileInfo(sound, format, sampleRate, channels); !checked)
        return checked.error();
    return files::saveReplacing(QString::fromStdString(path), [&](const files::Draft &draft) {
        return writeSndDescriptor(draft.fd, path, sound, format, sampleRate, channels);
    });
}

} // namespace orv::audio
