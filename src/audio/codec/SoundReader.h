#pragma once
// An open sound file whose header has been checked, read from the front in blocks.
// The checks are those of every load: the file is there and not empty, its header
// within reason, its data chunk held whole by the file.

#include "base/Result.h"

#include <cstdint>
#include <string>

struct sf_private_tag;
struct SF_INFO;

namespace orv::audio {

class SoundReader {
public:
    static Result<SoundReader> open(const std::string &path);
    // The same for a file opened already as a regular file (no link followed, no FIFO
    // waited on): read through a second descriptor of its opening, never by its name.
    // `path` only names it in a reason.
    static Result<SoundReader> open(int fd, const std::string &path);
    SoundReader(SoundReader &&other) noexcept;
    SoundReader &operator=(SoundReader &&other) noexcept;
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;
    ~SoundReader();

    const std::string &path() const { return m_path; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    int format() const { return m_format; }
    // The frames the header announces, never more than the file's size could hold (for
    // a compressed stream only an estimate).
    int64_t expectedFrames() const { return m_expected; }
    // True for a compressed stream whose length the header only estimates.
    bool lengthEstimated() const;

    // Up to `frames` frames from the current position into `into`; 0 at the end or on
    // a failure.
    int64_t read(float *into, int64_t frames);
    // To frame `frame` from the start: directly where the format allows, else by
    // reading up to it from the start again.
    bool seek(int64_t frame);
    // The reason a load that got `got` frames in all is not a whole sound (unreadable,
    // truncated, empty), or none. `error` is a libsndfile error code (0: none).
    Status checkLoaded(int64_t got, int error) const;
    int error() const;
    void close();

private:
    SoundReader() = default;
    // The reader of `file` (null: libsndfile refused it), once its header passes the checks.
    static Result<SoundReader> opened(const std::string &path, sf_private_tag *file, const SF_INFO &info, int64_t bytes);

    std::string m_path;
    sf_private_tag *m_file = nullptr;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_format = 0;
    int64_t m_expected = 0;
    int64_t m_position = 0;
};

} // namespace orv::audio
