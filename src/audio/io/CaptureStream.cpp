/*
 * Captures the picked device channels into a ring through a shared state that a device stream's
 * callback serves. start() checks the config, works out the device spec and posts the attaching to
 * the audio thread, which takes a ring and attaches the state. The owner drains the ring from its
 * own thread. The destructor ends the intake and posts the detaching, after which the ring is kept
 * as the spare for the next capture.
 */
#include "audio/io/CaptureStream.h"

#include <algorithm>

namespace orv::audio::io {

namespace {
// Seconds of audio the ring holds: the UI thread drains it, and may be busy
// (a dialog, a long load) for a while without losing anything.
constexpr double kRingSeconds = 8.0;
constexpr unsigned long kChunkFrames = 256;

using Ring = SpscRing<float>;

// The ring of the last capture let go, for the next: filling seconds of memory anew
// at every Record would cost each start that much work. Audio thread only.
std::unique_ptr<Ring> g_spareRing;
std::atomic<uint64_t> g_ringsMade{0};

// The spare is reused only when it holds at least samples; otherwise a new ring is made and
// counted, and a spare that is too small stays until a later capture's ring replaces it.
std::unique_ptr<Ring> ringOf(size_t samples)
{
    if (g_spareRing && g_spareRing->capacity() >= samples) {
        g_spareRing->clear();
        return std::move(g_spareRing);
    }
    g_ringsMade.fetch_add(1);
    return std::make_unique<Ring>(samples);
}
} // namespace

uint64_t CaptureStream::ringsMade() { return g_ringsMade.load(); }

Status CaptureStream::checked(const CaptureConfig &config)
{
    if (Status ready = AudioSystem::instance().ensureInitialized(); !ready)
        return ready;
    if (config.pick.empty() || config.pick.size() > 2)
        return fail("A recording takes one or two input channels.");
    // The device stream must open every channel up to the highest one picked: pick {1, 3} needs 4
    // device channels, so a device with 2 inputs is refused.
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    if (deviceChannels > config.device.inputChannels || *std::min_element(config.pick.begin(), config.pick.end()) < 0)
        return fail("The chosen input channel does not exist on this device.");
    return {};
}

StreamSpec CaptureStream::specFor(const CaptureConfig &config)
{
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    // A JACK device answers this without the audio thread, so the caller never waits.
    const double rate = AudioSystem::instance().streamRate(config.device, true, deviceChannels, config.wantedRate);
    return {config.device, Direction::Input, deviceChannels, rate};
}

Result<std::unique_ptr<CaptureStream>> CaptureStream::start(const CaptureConfig &config)
{
    if (Status ok = checked(config); !ok)
        return ok.error();
    const StreamSpec spec = specFor(config);
    // The ring size is in samples across all picked channels: 48000 Hz for 8 seconds with two
    // channels gives 384000 × 2 = 768000.
    auto shared = std::make_shared<Shared>(config.pick, size_t(spec.rate * kRingSeconds) * config.pick.size());
    const bool queued = AudioSystem::instance().thread().post([spec, shared] {
        // The destructor sets this, so an owner that is already gone leaves the device untouched.
        if (shared->abandoned.load())
            return;
        shared->ring = ringOf(shared->ringSamples);
        if (Status attached = AudioSystem::instance().attachStream(shared, spec); !attached)
            return shared->refuse(attached.reason());
        // Running is stored only after the ring is set and the state attached, so an owner that
        // sees Running finds a ring to read.
        shared->phase.store(StartPhase::Running, std::memory_order_release);
    });
    if (!queued)
        return fail("The audio system has ended.");
    return std::unique_ptr<CaptureStream>(new CaptureStream(std::move(shared), spec.rate));
}

Status CaptureStream::probe(const CaptureConfig &config)
{
    if (Status ok = checked(config); !ok)
        return ok;
    AudioSystem &system = AudioSystem::instance();
    if (config.device.type == DeviceType::Jack)
        return system.keepDevice(config.device, Direction::Input);
    const StreamSpec spec = specFor(config);
    std::shared_ptr<DeviceStream> device;
    // call() waits for the task, so the task may fill device through the reference. The stream is
    // only opened, never started.
    Status opened = system.thread().call([&]() -> Status {
        auto stream = DeviceStream::open(spec);
        if (!stream)
            return stream.error();
        device = std::move(stream.value());
        return {};
    });
    // Closing is posted, as for any stream: the caller waits for the answer only.
    if (device)
        system.thread().post([device] { device->close(); });
    return opened;
}

CaptureStream::~CaptureStream()
{
    stop();
    m_shared->abandoned.store(true);
    // The moved shared state lives in this task until the audio thread has detached it.
    AudioSystem::instance().thread().post([shared = std::move(m_shared)] {
        AudioSystem::instance().closeStream(shared);
        if (shared->ring) // detached: no callback reaches it any more
            g_spareRing = std::move(shared->ring);
    });
}

void CaptureStream::stop()
{
    // This only stops the callback's writing; the ring keeps what it holds, so drain() still
    // returns it.
    m_shared->taking.store(false);
}

size_t CaptureStream::drain(std::vector<float> &out, size_t most)
{
    // Before Running the ring may not be set yet.
    if (startPhase() != StartPhase::Running)
        return 0;
    const size_t width = m_shared->pick.size();
    // Only whole frames are read: with 5 samples waiting and two channels, 2 frames are moved.
    const size_t frames = std::min(m_shared->ring->readAvailable() / width, most);
    const size_t start = out.size();
    out.resize(start + frames * width);
    m_shared->ring->read(out.data() + start, frames * width);
    return frames;
}

void CaptureStream::Shared::process(const float *input, float *, unsigned long frames, int deviceChannels)
{
    // A null input, a pause or a stopped intake skips the whole period without adding to dropped.
    if (!input || paused.load(std::memory_order_relaxed) || !taking.load(std::memory_order_acquire))
        return;
    const size_t width = pick.size();
    float chunk[kChunkFrames * 2];
    while (frames > 0) {
        // A long period is copied in chunks: 600 frames go as 256, 256 and 88.
        const unsigned long count = std::min(frames, kChunkFrames);
        for (unsigned long f = 0; f < count; ++f)
            for (size_t c = 0; c < width; ++c)
                chunk[f * width + c] = input[f * unsigned(deviceChannels) + unsigned(pick[c])];
        meter.add(chunk, count, int(width));
        const size_t written = ring->write(chunk, count * width);
        if (written < count * width)
            dropped.fetch_add(count - written / width, std::memory_order_relaxed);
        input += count * unsigned(deviceChannels);
        frames -= count;
    }
}

} // namespace orv::audio::io
