#pragma once
// What a capture or playback stream shares between its owner, the callback of the
// device stream it is attached to and the audio thread. The owner reads the flags.

#include <QString>

#include <atomic>
#include <memory>

namespace orv::audio::io {

class DeviceStream;

// How far the audio thread got with a stream its owner asked to start.
enum class StartPhase { Starting, Running, Refused };

struct StreamState {
    virtual ~StreamState() = default;

    // In the device's callback: takes the device's input (interleaved, deviceChannels
    // wide), or adds its sound into the output, which the device stream cleared first.
    virtual void process(const float *input, float *output, unsigned long frames, int deviceChannels) = 0;

    std::shared_ptr<DeviceStream> device;    // attached to, audio thread only
    std::atomic<bool> running{false};        // attached and not yet let go by its owner
    std::atomic<bool> inactive{false};       // its device was seen lost while running (audio thread's watch)
    std::atomic<bool> abandoned{false};      // the owner let it go: a start still queued is skipped
    std::atomic<StartPhase> phase{StartPhase::Starting};
    QString refusal; // written by the audio thread before phase becomes Refused
    QString loss;    // why its device was lost: written by the audio thread before inactive

    // The device stopped delivering without being asked (JACK shut down, device unplugged).
    bool lost() const { return running.load() && inactive.load(); }
    // Why, in words the user reads; valid once lost().
    const QString &lossReason() const { return loss; }

    // The owner reads refusal only after seeing Refused here.
    StartPhase startPhase() const { return phase.load(std::memory_order_acquire); }
    void refuse(QString reason)
    {
        refusal = std::move(reason);
        phase.store(StartPhase::Refused, std::memory_order_release);
    }
};

} // namespace orv::audio::io
