#pragma once
// Peak levels handed from an audio callback to the thread that shows them: the
// callback raises the running maximum, the reader takes it and starts again at 0.

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orv::audio::io {

struct Levels {
    int left = 0;
    int right = 0;
};

// Full scale as the meters count it.
constexpr int kMaxLevel = 32767;

inline int levelOf(float sample)
{
    const float magnitude = std::min(std::fabs(sample), 1.0f);
    return static_cast<int>(std::lround(magnitude * kMaxLevel));
}

class PeakMeter {
public:
    // Called from the audio callback with interleaved frames; mono shows on both sides.
    void add(const float *frames, unsigned long count, int channels)
    {
        int left = 0, right = 0;
        for (unsigned long f = 0; f < count; ++f) {
            left = std::max(left, levelOf(frames[f * channels]));
            right = std::max(right, levelOf(frames[f * channels + (channels > 1 ? 1 : 0)]));
        }
        raise(m_left, left);
        raise(m_right, right);
    }

    Levels take() { return {m_left.exchange(0), m_right.exchange(0)}; }

private:
    static void raise(std::atomic<int> &peak, int value)
    {
        int current = peak.load(std::memory_order_relaxed);
        while (value > current && !peak.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
        }
    }

    std::atomic<int> m_left{0};
    std::atomic<int> m_right{0};
};

} // namespace orv::audio::io
