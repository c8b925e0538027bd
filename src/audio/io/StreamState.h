#pragma once
// What a capture or playback stream shares between its owner, its audio callback
// and the audio thread. The PortAudio handle is used on the audio thread only; the
// owner reads the flags.

#include <atomic>

namespace orv::audio::io {

struct StreamState {
    void *handle = nullptr;                  // PaStream*, audio thread only
    bool started = false;                    // audio thread only
    std::atomic<bool> running{false};        // started and not yet stopped by its owner
    std::atomic<bool> endedByItself{false};  // set by PortAudio's finished callback
    std::atomic<bool> inactive{false};       // seen inactive while running (audio thread's watch)

    // The device stopped delivering without being asked (JACK shut down, device unplugged).
    bool lost() const { return running.load() && (endedByItself.load() || inactive.load()); }
};

} // namespace orv::audio::io
