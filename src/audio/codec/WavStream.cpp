/*
 * Writes a WAV block by block into a descriptor the caller owns. open checks the spec and writes a
 * header of no frames, write appends frames and stops them at the RIFF size limit, updateHeader
 * makes the header tell the frames so far, and close finishes the file. File holds the libsndfile
 * handle, the descriptor and the bytes per frame; the file's size is read with fstat before each
 * write to find what still fits.
 */
#include "audio/codec/WavStream.h"

#include "audio/codec/SndFileWriter.h"
#include "audio/codec/WavLimit.h"
#include "base/DraftFile.h"

#include <sndfile.h>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace orv::audio {

namespace {

// reachedLimit recognises a limit failure by this text inside a reason, so the message built in
// write must keep it whole.
const QString kLimitReached = QStringLiteral("reached 4 GiB, the most a WAV file holds");

} // namespace

struct WavStream::File {
    SNDFILE *handle = nullptr;
    int fd = -1;
    int frameBytes = 0;

    int64_t bytes() const
    {
        struct stat info {};
        // A failed fstat counts as 0 bytes, which lets framesThatFit allow the whole block.
        return ::fstat(fd, &info) == 0 ? int64_t(info.st_size) : 0;
    }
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
    // Only mono and stereo are accepted, and sf_format_check rejects a rate or subtype the WAV
    // container cannot hold.
    if (spec.channels < 1 || spec.channels > 2 || !wavSubtypeOf(spec.format) || !sf_format_check(&info))
        return fail(QStringLiteral("This format cannot hold a sound at %1 Hz with %2 channel(s).")
                        .arg(spec.sampleRate)
                        .arg(spec.channels));
    auto file = std::make_unique<File>();
    // SF_FALSE: closing the handle leaves the descriptor open, as it belongs to the caller.
    file->handle = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    file->fd = fd;
    file->frameBytes = wavFrameBytes(info.format, info.channels);
    if (!file->handle)
        return fail(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromUtf8(sf_strerror(nullptr))));
    // Float input is clipped rather than wrapped when written as integers, as in every write.
    sf_command(file->handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    WavStream stream(std::move(file), path);
    // Writing the header at once makes the file a valid WAV of no frames before any sound comes.
    if (Status header = stream.updateHeader(); !header)
        return header.error();
    return stream;
}

Status WavStream::failure(const char *what) const
{
    const QString target = QString::fromStdString(m_path);
    // errno is cleared before each libsndfile call, so a non-zero value here comes from that call
    // and gives the system's reason, such as a full disk.
    if (errno)
        return fail(files::systemFailure("Writing", target, errno));
    const char *reason = m_file && m_file->handle ? sf_strerror(m_file->handle) : what;
    return fail(QStringLiteral("Writing %1 failed: %2").arg(target, QString::fromUtf8(reason)));
}

Status WavStream::write(const float *frames, int64_t count)
{
    if (!m_file || !m_file->handle)
        return fail(QStringLiteral("%1 is closed.").arg(QString::fromStdString(m_path)));
    // Past 4 GiB the header's sizes would wrap: the stream stops at the limit, whole.
    const int64_t fits = framesThatFit(m_file->bytes(), m_file->frameBytes, count);
    errno = 0;
    if (sf_writef_float(m_file->handle, frames, fits) != fits)
        return failure("not every frame was written");
    m_frames += fits;
    // Fewer frames fitting means the limit was hit: the header is brought up to date so the file
    // is whole up to there, and any failure of that update gives way to the limit message.
    if (fits < count) {
        (void)updateHeader();
        return fail(QStringLiteral("%1 %2; what came before is kept in it.").arg(QString::fromStdString(m_path), kLimitReached));
    }
    return {};
}

bool WavStream::reachedLimit(const QString &reason)
{
    return reason.contains(kLimitReached);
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
