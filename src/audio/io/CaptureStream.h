#pragma once
// A capture stream on one device: the callback copies the chosen device channels
// into a ring at the device's own rate; another thread drains it.

#include "audio/io/AudioSystem.h"
#include "audio/io/PeakMeter.h"
#include "audio/io/SpscRing.h"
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
    static Result<std::unique_ptr<CaptureStream>> open(const CaptureConfig &config);
    ~CaptureStream();
    CaptureStream(const CaptureStream &) = delete;
    CaptureStream &operator=(const CaptureStream &) = delete;

    Status start();
    void stop();
    // Frames arriving while paused are dropped.
    void setPaused(bool paused) { m_paused.store(paused); }

    // Moves captured frames (interleaved, channels() wide) to out; returns frames moved.
    size_t drain(std::vector<float> &out);
    Levels takeLevels() { return m_meter.take(); }
    // True when the device stopped delivering without being asked (JACK shut down,
    // device unplugged).
    bool deviceLost() const;
    uint64_t droppedFrames() const { return m_dropped.load(); }

    double rate() const { return m_rate; }
    int channels() const { return int(m_pick.size()); }

private:
    CaptureStream(const CaptureConfig &config, double rate, int deviceChannels);
    static int callback(const void *input, void *, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self);
    static void finished(void *self);
    void capture(const float *input, unsigned long frames);

    void *m_stream = nullptr;
    std::vector<int> m_pick;
    double m_rate;
    int m_deviceChannels;
    SpscRing<float> m_ring;
    PeakMeter m_meter;
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_endedByItself{false};
    std::atomic<uint64_t> m_dropped{0};
    bool m_lost = false;
};

} // namespace orv::audio::io
