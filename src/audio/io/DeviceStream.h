#pragma once
// One PortAudio stream on one device in one direction. The streams of takes and
// players attach to it and detach again; its callback gives each attached one the
// device's input, or adds what each plays into the device's output. Attaching and
// detaching never ask the device or the sound server anything, so a stream kept open
// and running lets recordings and playbacks come and go without a JACK port coming or
// going. Used on the audio thread, except for the callback.

#include "audio/io/DeviceInfo.h"
#include "audio/io/StreamState.h"
#include "base/Result.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>

struct PaStreamCallbackTimeInfo;

namespace orv::audio::io {

// Why a device stream stopped delivering without being asked.
enum class LossCause {
    Ended,   // the server shut down or PortAudio ended the stream (JACK gone, device unplugged)
    NoFrames // it still counts as running, but no period arrived for kSilentLimit
};

struct StreamSpec {
    DeviceInfo device;
    Direction direction = Direction::Input;
    int channels = 0; // device channels opened
    double rate = 0;
};

class DeviceStream {
public:
    // Attached streams a device stream serves at once: the recorder and both players, and room.
    static constexpr int kMaxAttached = 4;
    // A started stream whose callback has not run for this long counts as lost: a device
    // period is a few milliseconds, and a server that starves or drops the program's
    // client never says so.
    static constexpr std::chrono::milliseconds kSilentLimit{500};

    // Opens the device; it runs only once started.
    static Result<std::shared_ptr<DeviceStream>> open(const StreamSpec &spec);
    // Whether the device takes a stream of this rate, asked without opening it.
    static bool supports(const DeviceInfo &device, Direction direction, int channels, double rate);

    DeviceStream(const DeviceStream &) = delete;
    DeviceStream &operator=(const DeviceStream &) = delete;

    const StreamSpec &spec() const { return m_spec; }
    bool isJack() const { return m_spec.device.type == DeviceType::Jack; }
    // Starts the device once; later calls find it running.
    Status start();
    // False when every place is taken. The callback serves it from its next period on.
    bool attach(StreamState &stream);
    // Returns once the callback no longer uses the stream.
    void detach(StreamState &stream);
    bool idle() const;
    // The device stopped delivering without being asked (JACK shut down, device
    // unplugged): it can then be neither stopped nor closed, PortAudio would wait for it.
    bool lost();
    // Why it was lost; valid once lost().
    LossCause lossCause();
    // Run by the audio thread's watch: compares the periods served with the clock. True
    // once, when the stream is first seen lost.
    bool watch(std::chrono::steady_clock::time_point now);
    // Stops and closes the device; only for one that is not lost.
    void close();
    // For a lost JACK stream: PortAudio would wait minutes for a callback that never
    // comes to stop it, so it is only taken off PortAudio's list of open streams, which
    // lets PortAudio end and start again. The stream's own memory is left, and this object
    // must live until PortAudio has ended (its callback may still run until then). False
    // when PortAudio's stream does not look as expected: it then stays open.
    bool forget();

private:
    explicit DeviceStream(StreamSpec spec) : m_spec(std::move(spec)) {}
    static int callback(const void *input, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *,
                        unsigned long, void *self);
    static void finished(void *self);
    void serve(const float *input, float *output, unsigned long frames);

    StreamSpec m_spec;
    void *m_handle = nullptr; // PaStream*
    bool m_started = false;
    std::atomic<bool> m_endedByItself{false};
    std::atomic<uint64_t> m_periods{0}; // callbacks run
    // The watch's view (audio thread only): periods last seen and since when.
    uint64_t m_watchedPeriods = 0;
    std::chrono::steady_clock::time_point m_watchedSince;
    bool m_silent = false;   // no period for kSilentLimit
    bool m_lostSeen = false; // watch() has reported the loss
    // Raised while the callback walks the attached streams: a detach waits for it to fall.
    std::atomic<bool> m_serving{false};
    std::array<std::atomic<StreamState *>, kMaxAttached> m_attached{};
};

} // namespace orv::audio::io
