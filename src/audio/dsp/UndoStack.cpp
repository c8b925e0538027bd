#include "audio/dsp/UndoStack.h"

#include <algorithm>
#include <cmath>

namespace orv::audio {

namespace {

bool allExact16Bit(std::span<const float> samples)
{
    bool exact = true;
    for (float v : samples) {
        const float x = v * 32768.0f;
        exact &= (x == std::nearbyint(x)) & (x >= -32768.0f) & (x <= 32767.0f);
    }
    return exact;
}

// Opens or closes a gap so that `count` frames take the place of `frames` frames at
// `at`; returns where the new frames go.
float *makeRoom(Sound &sound, int64_t at, int64_t frames, int64_t count)
{
    auto &v = sound.samples;
    const size_t ch = size_t(sound.channels);
    const size_t pos = size_t(at) * ch;
    if (count < frames) {
        v.erase(v.begin() + std::ptrdiff_t(pos + size_t(count) * ch),
                v.begin() + std::ptrdiff_t(pos + size_t(frames) * ch));
    } else if (count > frames) {
        const size_t grow = size_t(count - frames) * ch;
        if (v.size() + grow > v.capacity())
            v.reserve(v.size() + grow);
        v.insert(v.begin() + std::ptrdiff_t(pos + size_t(frames) * ch), grow, 0.0f);
    }
    return v.data() + pos;
}

} // namespace

CompactSamples::CompactSamples(std::span<const float> samples) : m_count(samples.size())
{
    if (allExact16Bit(samples)) {
        m_short.resize(samples.size());
        std::transform(samples.begin(), samples.end(), m_short.begin(),
                       [](float v) { return int16_t(v * 32768.0f); });
    } else {
        m_float.assign(samples.begin(), samples.end());
    }
}

void CompactSamples::copyTo(float *out) const
{
    if (!m_float.empty()) {
        std::copy(m_float.begin(), m_float.end(), out);
        return;
    }
    std::transform(m_short.begin(), m_short.end(), out,
                   [](int16_t v) { return float(v) * (1.0f / 32768.0f); });
}

size_t EditRecord::bytes() const
{
    size_t total = sizeof(EditRecord);
    for (const Splice &s : splices)
        total += sizeof(Splice) + s.restore.bytes();
    return total;
}

void spliceFrames(Sound &sound, int64_t at, int64_t frames, const float *samples, int64_t count)
{
    float *into = makeRoom(sound, at, frames, count);
    const size_t n = size_t(count) * size_t(sound.channels);
    if (samples)
        std::copy(samples, samples + n, into);
    else
        std::fill(into, into + n, 0.0f);
}

void revert(Sound &sound, const EditRecord &record)
{
    if (record.channels > 0 && record.channels != sound.channels) {
        sound.samples.clear();
        sound.channels = record.channels;
    }
    if (record.sampleRate > 0)
        sound.sampleRate = record.sampleRate;
    for (auto it = record.splices.rbegin(); it != record.splices.rend(); ++it) {
        const int64_t count = int64_t(it->restore.size()) / sound.channels;
        const int64_t at = std::min(it->at, sound.frames());
        const int64_t frames = std::min(it->frames, sound.frames() - at);
        it->restore.copyTo(makeRoom(sound, at, frames, count));
    }
}

UndoStack::UndoStack(size_t maxSteps, size_t maxBytes)
    : m_maxSteps(std::max<size_t>(maxSteps, 1)), m_maxBytes(maxBytes)
{
}

void UndoStack::push(EditRecord record)
{
    m_bytes += record.bytes();
    m_records.push_back(std::move(record));
    while (m_records.size() > 1 && (m_records.size() > m_maxSteps || m_bytes > m_maxBytes)) {
        m_bytes -= m_records.front().bytes();
        m_records.pop_front();
    }
}

bool UndoStack::undo(Sound &sound)
{
    if (m_records.empty())
        return false;
    revert(sound, m_records.back());
    m_bytes -= m_records.back().bytes();
    m_records.pop_back();
    return true;
}

void UndoStack::clear()
{
    m_records.clear();
    m_bytes = 0;
}

} // namespace orv::audio
