/*
 * Converts interleaved float32 streams with libsoxr at high quality, or copies them through when
 * the two rates match and no converter is made. process and flush both append to the caller's
 * vector. run grows that vector before each soxr_process call and then trims it to the frames
 * actually produced. flush drains what the converter still holds once the input has ended.
 */
#include "audio/io/StreamResampler.h"

#include <soxr.h>

#include <cmath>

namespace orv::audio::io {

StreamResampler::StreamResampler(double inputRate, double outputRate, int channels)
    : m_channels(channels), m_ratio(outputRate / inputRate)
{
    // Equal rates leave m_soxr null, so passThrough() is true, ok() stays true and process copies
    // the input straight to out.
    if (inputRate == outputRate)
        return;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    m_soxr = soxr_create(inputRate, outputRate, unsigned(channels), &error, &io, &quality, nullptr);
    m_ok = m_soxr != nullptr && error == nullptr;
}

StreamResampler::~StreamResampler()
{
    if (m_soxr)
        soxr_delete(m_soxr);
}

void StreamResampler::process(const float *input, size_t frames, std::vector<float> &out)
{
    if (frames == 0)
        return;
    if (!m_soxr) {
        out.insert(out.end(), input, input + frames * m_channels);
        return;
    }
    run(input, frames, out);
}

void StreamResampler::flush(std::vector<float> &out)
{
    if (m_soxr)
        run(nullptr, 0, out);
}

void StreamResampler::run(const float *input, size_t frames, std::vector<float> &out)
{
    // A flush (no input) may return its tail in several pieces.
    for (;;) {
        // Spare room beyond the ratio takes output the converter delayed from earlier calls; e.g.
        // 480 frames at ratio 2 give 960 + 1024 = 1984 frames of space.
        const size_t room = size_t(std::ceil(double(frames) * m_ratio)) + 1024;
        const size_t start = out.size();
        out.resize(start + room * m_channels);
        size_t used = 0, produced = 0;
        soxr_process(m_soxr, input, frames, &used, out.data() + start, room, &produced);
        // Trimming to the frames produced keeps unused slack out of the caller's vector.
        out.resize(start + produced * m_channels);
        // With input, the loop runs until soxr has consumed every frame; in a flush it runs until
        // a call yields nothing.
        if (input != nullptr) {
            input += used * m_channels;
            frames -= used;
            if (frames == 0)
                return;
        } else if (produced == 0) {
            return;
        }
    }
}

} // namespace orv::audio::io
