#pragma once
// A WAV file written block by block as its sound comes in (a recording), into an open
// descriptor the caller owns. Its header can be made to tell the length written so far
// at any time, so the file is a whole WAV of what it holds whenever that was done last.
// The samples are written as writeWavDescriptor writes a whole sound in the same format.

#include "audio/codec/SoundFile.h"
#include "base/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orv::audio {

class WavStream {
public:
    // `spec` names the rate and channel count of the frames that will come (neither 0).
    // The header (of no frames yet) is written at once.
    static Result<WavStream> open(int fd, const std::string &path, const WavSpec &spec);
    WavStream(WavStream &&) noexcept;
    WavStream &operator=(WavStream &&) noexcept;
    ~WavStream(); // closes the file as close() does, where that was not done

    // Interleaved frames at the stream's rate and channel count.
    Status write(const float *frames, int64_t count);
    // The header tells the frames written so far.
    Status updateHeader();
    // The final header; nothing can be written after it.
    Status close();
    int64_t frames() const { return m_frames; }

    // Whether `reason`, a failed write's, says the file reached the most a WAV holds:
    // nothing is wrong with the disk then.
    static bool reachedLimit(const QString &reason);

private:
    struct File;
    WavStream(std::unique_ptr<File> file, std::string path);
    Status failure(const char *what) const;

    std::unique_ptr<File> m_file;
    std::string m_path;
    int64_t m_frames = 0;
};

} // namespace orv::audio
