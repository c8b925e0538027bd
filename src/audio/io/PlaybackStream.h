#pragma once
// Plays a held sound on one output device. A feeder thread runs the pipeline
// (tempo, rate) into a ring; the device's callback only takes from the ring, applies
// the gain, measures the levels and adds the result to the device's output. Starting
// only hands the attaching to a device stream (see DeviceStreams) to the audio thread:
// the owner learns from startPhase() whether the device runs or refused. The stream
// detaches there once the owner lets it go, without waiting for it.

#include "audio/io/AudioSystem.h"
#include "audio/io/DeviceStream.h"
#include "audio/io/PeakMeter.h"
#include "audio/io/PlaybackPipeline.h"
#include "audio/io/SpscRing.h"
#include "audio/io/StreamState.h"
#include "base/Result.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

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
    // Checks what can be checked at once and returns without waiting for the device.
    static Result<std::unique_ptr<PlaybackStream>> start(const PlaybackConfig &config);
    ~PlaybackStream();
    PlaybackStream(const PlaybackStream &) = delete;
    PlaybackStream &operator=(const PlaybackStream &) = delete;

    StartPhase startPhase() const { return m_shared->startPhase(); }
    // Why the device refused; valid once startPhase() is Refused.
    const QString &refusal() const { return m_shared->refusal; }
    void setPaused(bool paused) { m_shared->paused.store(paused); }
    void setTempo(float percent) { m_shared->pipeline.setTempo(percent); }
    void setGain(float gain) { m_shared->gain.store(gain); }

    // The frame of the sound that the frames last handed to the device came from.
    int64_t positionFrame();
    // Every frame of the range has been handed to the device.
    bool finished() const { return m_shared->finished.load(); }
    bool deviceLost() const { return m_shared->lost(); }
    const QString &lossReason() const { return m_shared->lossReason(); }
    Levels takeLevels() { return m_shared->meter.take(); }
    double rate() const { return m_rate; }

private:
    struct Marker {
        uint64_t deviceFrames; // frames produced up to here
        int64_t soundFrame;    // the sound frame they reach
    };

    // Lives until the audio thread has detached it: the callback and the feeder use it.
    struct Shared : StreamState {
        Shared(const PlaybackConfig &config, double rate, int channels);
        void process(const float *input, float *output, unsigned long frames, int deviceChannels) override;
        // Adds frames taken from the ring to output; false once the ring ran dry.
        bool mixFromRing(float *output, unsigned long frames, int deviceChannels);
        bool feedOnce(); // false when the ring is full or the sound is used up
        void feedLoop();
        void stopFeeder();

        int channels;
        PlaybackPipeline pipeline;
        SpscRing<float> ring;
        PeakMeter meter;
        std::vector<float> pending; // produced, not yet in the ring (feeder side)
        size_t pendingOffset = 0;
        uint64_t produced = 0;
        std::mutex markersMutex;
        std::deque<Marker> markers;
        std::thread feeder;
        std::atomic<bool> stopRequested{false};
        std::atomic<bool> sourceDone{false};
        std::atomic<bool> paused{false};
        std::atomic<bool> finished{false};
        std::atomic<float> gain{1.0f};
        std::atomic<uint64_t> played{0};
    };

    PlaybackStream(std::shared_ptr<Shared> shared, double rate, int64_t fromFrame);
    // On the audio thread: fills the ring, starts the feeder and attaches to the device.
    static Status startHere(const StreamSpec &spec, const std::shared_ptr<Shared> &shared);

    std::shared_ptr<Shared> m_shared;
    double m_rate;
    Marker m_base{}; // the last marker already reached by the device (owner side)
};

} // namespace orv::audio::io
