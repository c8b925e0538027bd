#pragma once
// Rate conversion of a stream that arrives in pieces (capture, playback), with
// libsoxr. Equal rates pass the samples through untouched.

#include <cstddef>
#include <vector>

struct soxr;

namespace orv::audio::io {

class StreamResampler {
public:
    StreamResampler(double inputRate, double outputRate, int channels);
    ~StreamResampler();
    StreamResampler(const StreamResampler &) = delete;
    StreamResampler &operator=(const StreamResampler &) = delete;

    bool ok() const { return m_ok; }
    bool passThrough() const { return m_soxr == nullptr; }
    // Appends the converted frames of `frames` interleaved input frames to out.
    void process(const float *input, size_t frames, std::vector<float> &out);
    // Appends what the converter still holds; call once at the end of the stream.
    void flush(std::vector<float> &out);

private:
    void run(const float *input, size_t frames, std::vector<float> &out);

    soxr *m_soxr = nullptr;
    bool m_ok = true;
    int m_channels;
    double m_ratio;
};

} // namespace orv::audio::io
