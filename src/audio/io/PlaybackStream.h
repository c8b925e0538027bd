#pragma once
// Plays a held sound on one output device. A feeder thread runs the pipeline
// (tempo, rate) into a ring; the audio callback only copies from the ring,
// applies the gain and measures the levels.

#include "audio/io/AudioSystem.h"
#include "audio/io/PeakMeter.h"
#include "audio/io/PlaybackPipeline.h"
#include "audio/io/SpscRing.h"
#include "base/Result.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct PaStreamCallbackTimeInfo;

namespace orv::audio::io {

struct PlaybackConfig {
    DeviceInfo device;
    SoundPtr sound;
    int64_t fromFrame = 0;
    int64_t toFrame = -1; // -1: to the end
    float tempoPercent = 0;
    float gain = 1;
};

class PlaybackStream {
public:
    static Result<std::unique_ptr<PlaybackStream>> open(const PlaybackConfig &config);
    ~PlaybackStream();
    PlaybackStream(const PlaybackStream &) = delete;
    PlaybackStream &operator=(const PlaybackStream &) = delete;

    Status start();
    void setPaused(bool paused) { m_paused.store(paused); }
    void setTempo(float percent) { m_pipeline.setTempo(percent); }
    void setGain(float gain) { m_gain.store(gain); }

    // The frame of the sound that the frames last handed to the device came from.
    int64_t positionFrame();
    // Every frame of the range has been handed to the device.
    bool finished() const { return m_finished.load(); }
    bool deviceLost() const;
    Levels takeLevels() { return m_meter.take(); }
    double rate() const { return m_rate; }

private:
    struct Marker {
        uint64_t deviceFrames; // frames produced up to here
        int64_t soundFrame;    // the sound frame they reach
    };

    PlaybackStream(const PlaybackConfig &config, double rate, int channels);
    static int callback(const void *, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self);
    static void streamFinished(void *self);
    void render(float *output, unsigned long frames);
    bool feedOnce(); // false when the ring is full or the sound is used up
    void feedLoop();

    void *m_stream = nullptr;
    double m_rate;
    int m_channels;
    PlaybackPipeline m_pipeline;
    SpscRing<float> m_ring;
    PeakMeter m_meter;
    std::vector<float> m_pending; // produced, not yet in the ring (feeder side)
    size_t m_pendingOffset = 0;
    uint64_t m_produced = 0;
    std::mutex m_markersMutex;
    std::deque<Marker> m_markers;
    Marker m_base{}; // the last marker already reached by the device
    std::thread m_feeder;
    std::atomic<bool> m_stopFeeder{false};
    std::atomic<bool> m_sourceDone{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_endedByItself{false};
    std::atomic<float> m_gain{1.0f};
    std::atomic<uint64_t> m_played{0};
};

} // namespace orv::audio::io
