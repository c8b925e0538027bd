#pragma once
// A capture stream on one device: the callback copies the chosen device channels
// into a ring at the device's own rate; the owner drains it. Starting only hands
// the opening and starting to the audio thread: the owner learns from startPhase()
// whether the device runs or refused. Stopping only ends the intake, and the device
// is stopped and closed on the audio thread once the owner lets the stream go.

#include "audio/io/AudioSystem.h"
#include "audio/io/PeakMeter.h"
#include "audio/io/SpscRing.h"
#include "audio/io/StreamState.h"
#include "base/Result.h"

#include <atomic>
#include <memory>
#include <vector>

struct PaStreamCallbackTimeInfo;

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
    // Opens and closes the device, waiting for the answer: can it be used at all?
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

    // Moves captured frames (interleaved, channels() wide) to out; returns frames moved.
    size_t drain(std::vector<float> &out);
    Levels takeLevels() { return m_shared->meter.take(); }
    // True when the device stopped delivering without being asked (JACK shut down,
    // device unplugged).
    bool deviceLost() const { return m_shared->lost(); }
    uint64_t droppedFrames() const { return m_shared->dropped.load(); }

    double rate() const { return m_rate; }
    int channels() const { return int(m_shared->pick.size()); }

private:
    // Lives until the audio thread has closed the device: the callback uses it.
    struct Shared : StreamState {
        Shared(std::vector<int> pick, int deviceChannels, size_t ringSamples)
            : pick(std::move(pick)), deviceChannels(deviceChannels), ring(ringSamples)
        {
        }
        void capture(const float *input, unsigned long frames);

        std::vector<int> pick;
        int deviceChannels;
        SpscRing<float> ring;
        PeakMeter meter;
        std::atomic<bool> paused{false};
        std::atomic<bool> taking{true};
        std::atomic<uint64_t> dropped{0};
    };

    CaptureStream(std::shared_ptr<Shared> shared, double rate) : m_shared(std::move(shared)), m_rate(rate) {}
    static Status checked(const CaptureConfig &config);
    static std::shared_ptr<Shared> shareFor(const CaptureConfig &config, double rate);
    // On the audio thread: opens the device for shared; registers it when opened.
    static Status openHere(const CaptureConfig &config, double rate, const std::shared_ptr<Shared> &shared);
    static Status startHere(Shared &shared);
    static int callback(const void *input, void *, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self);
    static void finished(void *self);

    std::shared_ptr<Shared> m_shared;
    double m_rate;
};

} // namespace orv::audio::io
