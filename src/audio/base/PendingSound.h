#pragma once
// A sound whose format and length are known before its samples are in one piece: a
// recording's take is put together on a worker after its Stop, so whoever needs only
// its length (the Duration, the save that places the draft streamed while it ran) waits
// for nothing, and only whoever reads its samples waits for them.

#include "audio/base/Sound.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <utility>

namespace orv::audio {

class PendingSound {
public:
    PendingSound() = default;
    PendingSound(SoundPtr sound) // implicit: a sound at hand is a pending sound that waits for nothing
        : m_sound(std::move(sound))
    {
    }
    PendingSound(int sampleRate, int channels, int64_t frames, std::shared_future<SoundPtr> samples)
        : m_sampleRate(sampleRate), m_channels(channels), m_frames(frames), m_coming(std::move(samples))
    {
    }

    explicit operator bool() const { return m_sound || m_coming.valid(); }
    int sampleRate() const { return m_sound ? m_sound->sampleRate : m_sampleRate; }
    int channels() const { return m_sound ? m_sound->channels : m_channels; }
    int64_t frames() const { return m_sound ? m_sound->frames() : m_frames; }
    int64_t durationMs() const { return sampleRate() > 0 ? frames() * 1000 / sampleRate() : 0; }
    bool empty() const { return m_sound ? m_sound->empty() : m_frames == 0; }
    bool ready() const
    {
        return !m_coming.valid() || m_coming.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // The sound with its samples: waits until they are together.
    SoundPtr get() const { return m_coming.valid() ? m_coming.get() : m_sound; }

private:
    int m_sampleRate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    SoundPtr m_sound;
    std::shared_future<SoundPtr> m_coming;
};

} // namespace orv::audio
