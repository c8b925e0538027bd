#pragma once
// A capture stream on one device: the device's callback copies the chosen device
// channels into a ring at the device's own rate; the owner drains it. Starting only
// hands the attaching to a device stream (see DeviceStreams) to the audio thread: the
// owner learns from startPhase() whether the device runs or refused. Stopping only ends
// the intake; the stream detaches on the audio thread once the owner lets it go.

#include "audio/io/AudioSystem.h"
#include "audio/io/DeviceStream.h"
#include "audio/io/PeakMeter.h"
#include "audio/io/SpscRing.h"
#include "audio/io/StreamState.h"
#include "base/Result.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv::audio::io {

struct CaptureConfig {
    DeviceInfo device;
    std::vector<int> pick; // device channel of each recorded channel, in order
    double wantedRate = 48000;
};

class CaptureStream {
public:
    // Checks what can be checked at once and returns without waiting for the device.
    static Result<std::unique_ptr<CaptureStream>> start(const CaptureConfig &config);
    // Waits for the answer: can the device be used at all? A JACK device's stream is
    // opened then and kept open (see AudioSystem::keepDevice); another's is closed again.
    static Status probe(const CaptureConfig &config);
    ~CaptureStream();
    CaptureStream(const CaptureStream &) = delete;
    CaptureStream &operator=(const CaptureStream &) = delete;

    StartPhase startPhase() const { return m_shared->startPhase(); }
    // Why the device refused; valid once startPhase() is Refused.
    const QString &refusal() const { return m_shared->refusal; }
    // Ends the intake: drain() then gives what was captured before the call, and nothing after.
    void stop();
    // Frames arriving while paused are dropped.
    void setPaused(bool paused) { m_shared->paused.store(paused); }

    // Moves captured frames (interleaved, channels() wide), at most `most`, to out;
    // returns frames moved.
    size_t drain(std::vector<float> &out, size_t most = SIZE_MAX);
    Levels takeLevels() { return m_shared->meter.take(); }
    // True when the device stopped delivering without being asked (JACK shut down,
    // device unplugged).
    bool deviceLost() const { return m_shared->lost(); }
    // Why, in the user's words; valid once deviceLost().
    const QString &lossReason() const { return m_shared->lossReason(); }
    uint64_t droppedFrames() const { return m_shared->dropped.load(); }

    double rate() const { return m_rate; }
    int channels() const { return int(m_shared->pick.size()); }

    // How many capture rings the process has made: a ring is made on the audio thread,
    // and the next capture that fits in it reuses it once its own has let it go.
    static uint64_t ringsMade();

private:
    // Lives until the audio thread has detached it: the callback uses it.
    struct Shared : StreamState {
        Shared(std::vector<int> pick, size_t ringSamples) : pick(std::move(pick)), ringSamples(ringSamples) {}
        void process(const float *input, float *output, unsigned long frames, int deviceChannels) override;

        std::vector<int> pick;
        size_t ringSamples;
        // Set on the audio thread before the stream runs; the owner reads it once it
        // has seen Running.
        std::unique_ptr<SpscRing<float>> ring;
        PeakMeter meter;
        std::atomic<bool> paused{false};
        std::atomic<bool> taking{true};
        std::atomic<uint64_t> dropped{0};
    };

    CaptureStream(std::shared_ptr<Shared> shared, double rate) : m_shared(std::move(shared)), m_rate(rate) {}
    static Status checked(const CaptureConfig &config);
    // The device stream the capture needs: at least the channels up to the last one picked.
    static StreamSpec specFor(const CaptureConfig &config);

    std::shared_ptr<Shared> m_shared;
    double m_rate;
};

} // namespace orv::audio::io
