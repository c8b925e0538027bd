#pragma once
// What a capture or playback stream shares between its owner, its audio callback
// and the audio thread. The PortAudio handle is used on the audio thread only; the
// owner reads the flags.

#include <QString>

#include <atomic>
#include <string>

namespace orv::audio::io {

// How far the audio thread got with a stream its owner asked to start.
enum class StartPhase { Starting, Running, Refused };

struct StreamState {
    void *handle = nullptr;                  // PaStream*, audio thread only
    bool started = false;                    // audio thread only
    bool jack = false;                       // audio thread only: on a JACK device
    std::atomic<bool> running{false};        // started and not yet stopped by its owner
    std::atomic<bool> endedByItself{false};  // set by PortAudio's finished callback
    std::atomic<bool> inactive{false};       // seen inactive while running (audio thread's watch)
    std::atomic<bool> abandoned{false};      // the owner let it go: a start still queued is skipped
    std::atomic<StartPhase> phase{StartPhase::Starting};
    QString refusal; // written by the audio thread before phase becomes Refused

    // The device stopped delivering without being asked (JACK shut down, device unplugged).
    bool lost() const { return running.load() && (endedByItself.load() || inactive.load()); }

    // The owner reads refusal only after seeing Refused here.
    StartPhase startPhase() const { return phase.load(std::memory_order_acquire); }
    void refuse(QString reason)
    {
        refusal = std::move(reason);
        phase.store(StartPhase::Refused, std::memory_order_release);
    }
};

} // namespace orv::audio::io
