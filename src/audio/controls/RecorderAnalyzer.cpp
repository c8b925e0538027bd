/*
 * Combines a new recording with the held sound according to the recording mode, and predicts the
 * resulting frame count. mergedTakeFrames reproduces what mergeTake produces: the same clamped
 * position, and the recording resampled to the held rate, so its length can be known before any
 * samples exist. The two must change together. The New mode, or an empty held sound, yields the
 * recording unchanged in its own format.
 */
#include "audio/controls/RecorderAnalyzer.h"

#include <algorithm>

namespace orv::audio {

RecorderAnalyzer::RecorderAnalyzer(std::function<SoundPtr()> sound, std::function<void()> done)
    : m_sound(std::move(sound)), m_done(std::move(done))
{
}

int RecorderAnalyzer::blockFrames() const
{
    // Code 103, the default in the settings, and any code not listed fall to 1024 frames.
    switch (m_settings.resolutionCode) {
    case 106:
        return 64;
    case 104:
        return 256;
    case 102:
        return 4096;
    default:
        return 1024;
    }
}

void RecorderAnalyzer::analyze()
{
    m_peaks.clear();
    const SoundPtr sound = m_sound();
    if (sound && !sound->empty()) {
        const int64_t block = blockFrames();
        const int width = sound->channels;
        // Samples are interleaved, so one span covers all channels together, and the last block
        // may be short. For example, 2500 frames at 1024 give spans starting at 0, 1024 and 2048,
        // and the last covers 452 frames.
        for (int64_t first = 0; first < sound->frames(); first += block) {
            const auto begin = sound->samples.begin() + first * width;
            const auto end = sound->samples.begin() + std::min(sound->frames(), first + block) * width;
            const auto [low, high] = std::minmax_element(begin, end);
            m_peaks.push_back({*low, *high});
        }
    }
    m_done();
}

void RecorderAnalyzer::displayRange(qint64 beginMs, qint64 endMs)
{
    const SoundPtr sound = m_sound();
    const qint64 length = sound ? sound->durationMs() : 0;
    m_displayBegin = std::clamp<qint64>(beginMs, 0, length);
    // A negative end means the whole sound, and the end is never placed before the begin.
    m_displayEnd = endMs < 0 ? length : std::clamp<qint64>(endMs, m_displayBegin, length);
}

} // namespace orv::audio
