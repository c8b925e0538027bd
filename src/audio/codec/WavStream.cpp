#include "audio/codec/WavStream.h"

#include "audio/codec/SndFileWriter.h"
#include "base/DraftFile.h"

#include <sndfile.h>

#include <cerrno>
#include <utility>

namespace orv::audio {

struct WavStream::File {
    SNDFILE *handle = nullptr;
    ~File()
    {
        if (handle)
            sf_close(handle);
    }
};

WavStream::WavStream(std::unique_ptr<File> file, std::string path) : m_file(std::move(file)), m_path(std::move(path)) {}
WavStream::WavStream(WavStream &&) noexcept = default;
WavStream &WavStream::operator=(WavStream &&) noexcept = default;
WavStream::~WavStream() = default;

Result<WavStream> WavStream::open(int fd, const std::string &path, const WavSpec &spec)
{
    const QString target = QString::fromStdString(path);
    SF_INFO info{};
    info.samplerate = spec.sampleRate;
    info.channels = spec.channels;
    info.format = SF_FORMAT_WAV | wavSubtypeOf(spec.format);
    if (spec.channels < 1 || spec.channels > 2 || !wavSubtypeOf(spec.format) || !sf_format_check(&info))
        return fail(QStringLiteral("This format cannot hold a sound at %1 Hz with %2 channel(s).")
                        .arg(spec.sampleRate)
                        .arg(spec.channels));
    auto file = std::make_unique<File>();
    file->handle = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!file->handle)
        return fail(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromUtf8(sf_strerror(nullptr))));
    // Float input is clipped rather than wrapped when written as integers, as in every write.
    sf_command(file->handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    WavStream stream(std::move(file), path);
    if (Status header = stream.updateHeader(); !header)
        return header.error();
    return stream;
}

Status WavStream::failure(const char *what) const
{
    const QString target = QString::fromStdString(m_path);
    if (errno)
        return fail(files::systemFailure("Writing", target, errno));
    const char *reason = m_file && m_file->handle ? sf_strerror(m_file->handle) : what;
    return fail(QStringLiteral("Writing %1 failed: %2").arg(target, QString::fromUtf8(reason)));
}

Status WavStream::write(const float *frames, int64_t count)
{
    if (!m_file || !m_file->handle)
        return fail(QStringLiteral("%1 is closed.").arg(QString::fromStdString(m_path)));
    errno = 0;
    if (sf_writef_float(m_file->handle, frames, count) != count)
        return failure("not every frame was written");
    m_frames += count;
    return {};
}

Status WavStream::updateHeader()
{
    if (!m_file || !m_file->handle)
        return fail(QStringLiteral("%1 is closed.").arg(QString::fromStdString(m_path)));
    errno = 0;
    sf_command(m_file->handle, SFC_UPDATE_HEADER_NOW, nullptr, 0);
    if (sf_error(m_file->handle) != SF_ERR_NO_ERROR)
        return failure("the header was not written");
    return {};
}

Status WavStream::close()
{
    if (!m_file || !m_file->handle)
        return {};
    errno = 0;
    const int closed = sf_close(std::exchange(m_file->handle, nullptr));
    if (closed != 0)
        return fail(errno ? files::systemFailure("Writing", QString::fromStdString(m_path), errno)
                          : QStringLiteral("Writing %1 failed while finishing the file.").arg(QString::fromStdString(m_path)));
    return {};
}

} // namespace orv::audio
