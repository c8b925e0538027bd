/*
 * Each produce call takes up to 2048 sound frames and maps them to the output channels. It passes
 * them through SoundTouch only once a nonzero tempo has been set, then resamples them to the
 * device rate, appending to the caller's vector. The chunk that reaches the end also flushes both
 * stages and marks the pipeline drained; later calls append nothing.
 */
#include "audio/io/PlaybackPipeline.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>

namespace orv::audio::io {

namespace {
constexpr int64_t kChunkFrames = 2048;
}

PlaybackPipeline::PlaybackPipeline(SoundPtr sound, int64_t fromFrame, int64_t toFrame, int outputChannels,
                                   double deviceRate)
    : m_sound(std::move(sound)), m_outputChannels(outputChannels),
      m_resampler(m_sound->sampleRate, deviceRate, outputChannels)
{
    const int64_t frames = m_sound->frames();
    // A negative toFrame means the sound's end; both bounds are clamped so 0 <= position <= end <=
    // frames, e.g. from 500, to -1 on 1000 frames plays 500..1000.
    m_end = std::clamp<int64_t>(toFrame < 0 ? frames : toFrame, 0, frames);
    m_position = std::clamp<int64_t>(fromFrame, 0, m_end);
}

PlaybackPipeline::~PlaybackPipeline() = default;

int64_t PlaybackPipeline::produce(std::vector<float> &out)
{
    if (m_drained)
        return m_position;
    // An empty range gives count 0 and last true at once, so the first call only flushes.
    const int64_t count = std::min(kChunkFrames, m_end - m_position);
    const bool last = m_position + count >= m_end;
    m_scratch.clear();
    mapChannels(m_position, count, m_scratch);
    m_position += count;
    stretch(m_scratch, last);
    m_resampler.process(m_scratch.data(), m_scratch.size() / m_outputChannels, out);
    if (last) {
        m_resampler.flush(out);
        m_drained = true;
    }
    return m_position;
}

void PlaybackPipeline::mapChannels(int64_t first, int64_t count, std::vector<float> &out) const
{
    const int in = m_sound->channels;
    const float *source = m_sound->samples.data() + first * in;
    out.resize(size_t(count * m_outputChannels));
    for (int64_t f = 0; f < count; ++f) {
        const float *frame = source + f * in;
        for (int c = 0; c < m_outputChannels; ++c) {
            float value;
            // Mono is copied to every output; two or more channels fold to mono as the mean of the
            // first two; otherwise output c takes source c, the last source channel repeating.
            if (in == 1)
                value = frame[0];
            else if (m_outputChannels == 1)
                value = 0.5f * (frame[0] + frame[1]);
            else
                value = frame[std::min(c, in - 1)];
            out[size_t(f * m_outputChannels + c)] = value;
        }
    }
}

void PlaybackPipeline::stretch(std::vector<float> &frames, bool last)
{
    const float tempo = m_tempo.load();
    // Until a nonzero tempo is read, frames pass unchanged; once made, the stretcher stays in the
    // path.
    if (!m_stretcher) {
        if (tempo == 0.0f)
            return;
        m_stretcher = std::make_unique<soundtouch::SoundTouch>();
        m_stretcher->setChannels(uint(m_outputChannels));
        m_stretcher->setSampleRate(uint(m_sound->sampleRate));
    }
    m_stretcher->setTempoChange(tempo);
    m_stretcher->putSamples(frames.data(), uint(frames.size() / m_outputChannels));
    if (last)
        m_stretcher->flush();
    // Room for all the stretcher holds, then cut to what it handed out, which early on can be zero
    // frames.
    frames.resize(size_t(m_stretcher->numSamples()) * m_outputChannels);
    const uint received = m_stretcher->receiveSamples(frames.data(), m_stretcher->numSamples());
    frames.resize(size_t(received) * m_outputChannels);
}

} // namespace orv::audio::io
