/*
 * start, on the caller's thread, builds the shared state and posts to the audio thread a task that
 * fills the ring, starts the feeder thread and attaches the state as an output stream. The feeder
 * moves pipeline output into the ring through feedOnce and records markers pairing device frames
 * produced with sound frames reached. The audio callback reads the ring, applies gain, feeds the
 * meter, counts played frames and adds into the device buffer; positionFrame interpolates between
 * markers by played frames. The destructor marks the state abandoned and posts feeder stop and
 * stream close to the audio thread.
 */
#include "audio/io/PlaybackStream.h"

#include <algorithm>
#include <chrono>

namespace orv::audio::io {

namespace {
constexpr double kRingSeconds = 0.5;
constexpr auto kFeederNap = std::chrono::milliseconds(5);
constexpr unsigned long kChunkFrames = 256;
} // namespace

PlaybackStream::Shared::Shared(const PlaybackConfig &config, double rate, int channels)
    : channels(channels), pipeline(config.sound, config.fromFrame, config.toFrame, channels, rate),
      ring(size_t(rate * kRingSeconds) * channels)
{
    pipeline.setTempo(config.tempoPercent);
    gain.store(config.gain);
}

PlaybackStream::PlaybackStream(std::shared_ptr<Shared> shared, double rate, int64_t fromFrame)
    : m_shared(std::move(shared)), m_rate(rate), m_base{0, fromFrame}
{
}

Result<std::unique_ptr<PlaybackStream>> PlaybackStream::start(const PlaybackConfig &config)
{
    AudioSystem &system = AudioSystem::instance();
    if (Status ready = system.ensureInitialized(); !ready)
        return ready.error();
    if (!config.sound || config.sound->empty())
        return fail("There is no sound to play.");
    if (config.device.outputChannels < 1)
        return fail("The output device has no channels.");
    const int channels = std::min(config.device.outputChannels, 2);
    // A JACK device answers this without the audio thread, so the caller never waits.
    const double rate = system.streamRate(config.device, false, channels, config.sound->sampleRate);
    auto shared = std::make_shared<Shared>(config, rate, channels);
    const StreamSpec spec{config.device, Direction::Output, channels, rate};
    const bool queued = system.thread().post([spec, shared] {
        // A PlaybackStream destroyed before this task runs opens nothing.
        if (shared->abandoned.load())
            return;
        if (Status started = startHere(spec, shared); !started)
            return shared->refuse(started.reason());
        shared->phase.store(StartPhase::Running, std::memory_order_release);
    });
    if (!queued)
        return fail("The audio system has ended.");
    // positionFrame reports this sound frame until the first marker is passed.
    const int64_t from = std::clamp<int64_t>(config.fromFrame, 0, config.sound->frames());
    return std::unique_ptr<PlaybackStream>(new PlaybackStream(std::move(shared), rate, from));
}

Status PlaybackStream::startHere(const StreamSpec &spec, const std::shared_ptr<Shared> &shared)
{
    // Fill the ring first so the device never starts on an empty ring.
    while (shared->feedOnce()) {
    }
    Shared *feeding = shared.get();
    // The thread holds a raw pointer; stopFeeder joins it.
    shared->feeder = std::thread([feeding] { feeding->feedLoop(); });
    return AudioSystem::instance().attachStream(shared, spec);
}

PlaybackStream::~PlaybackStream()
{
    m_shared->abandoned.store(true);
    // The task holds its own shared pointer, so the state lives on until the audio thread has
    // stopped the feeder and closed the stream.
    const bool queued = AudioSystem::instance().thread().post([shared = m_shared] {
        shared->stopFeeder();
        AudioSystem::instance().closeStream(shared);
    });
    if (!queued) // the audio system has ended and closed the device already
        m_shared->stopFeeder();
}

void PlaybackStream::Shared::stopFeeder()
{
    stopRequested.store(true);
    if (feeder.joinable())
        feeder.join();
}

bool PlaybackStream::Shared::feedOnce()
{
    // A new chunk is taken only once the previous one is wholly in the ring.
    if (pendingOffset >= pending.size()) {
        if (pipeline.drained()) {
            sourceDone.store(true);
            return false;
        }
        pending.clear();
        pendingOffset = 0;
        const int64_t reached = pipeline.produce(pending);
        // produced counts device frames, so each marker reads: after this many device frames, the
        // sound reached frame `reached`.
        produced += pending.size() / channels;
        std::lock_guard lock(markersMutex);
        markers.push_back({produced, reached});
    }
    const size_t written = ring.write(pending.data() + pendingOffset, pending.size() - pendingOffset);
    pendingOffset += written;
    // False leaves the unwritten rest in pending for the next call.
    return pendingOffset >= pending.size();
}

void PlaybackStream::Shared::feedLoop()
{
    while (!stopRequested.load() && !sourceDone.load()) {
        // False means a full ring (the feeder naps 5 ms) or a finished source (the loop ends).
        if (!feedOnce())
            std::this_thread::sleep_for(kFeederNap);
    }
}

int64_t PlaybackStream::positionFrame()
{
    const uint64_t played = m_shared->played.load();
    std::lock_guard lock(m_shared->markersMutex);
    auto &markers = m_shared->markers;
    // Strictly before: the time-stretcher takes sound in before it gives any out, so
    // the first markers may reach sound frames with no device frame yet.
    while (!markers.empty() && markers.front().deviceFrames < played) {
        // Each passed marker becomes the base the interpolation starts from.
        m_base = markers.front();
        markers.pop_front();
    }
    // With no later marker, or one that adds no device frames, the division below would be by
    // zero, so the base's frame stands.
    if (markers.empty() || markers.front().deviceFrames == m_base.deviceFrames)
        return m_base.soundFrame;
    const Marker &next = markers.front();
    // E.g. base {1000 device, 2000 sound}, next {3000, 6000}, 2000 played: share 0.5, position
    // 4000.
    const double share = double(played - m_base.deviceFrames) / double(next.deviceFrames - m_base.deviceFrames);
    return m_base.soundFrame + int64_t(share * double(next.soundFrame - m_base.soundFrame));
}

void PlaybackStream::Shared::process(const float *, float *output, unsigned long frames, int deviceChannels)
{
    // Paused or without an output buffer, the device buffer is left as it is.
    if (!output || paused.load(std::memory_order_relaxed))
        return;
    while (frames > 0) {
        // Chunks of at most 256 frames fit mixFromRing's stack buffer.
        const unsigned long count = std::min(frames, kChunkFrames);
        if (!mixFromRing(output, count, deviceChannels)) {
            // A short read ends this callback; finished is set only when the feeder is done and
            // the ring is empty.
            if (sourceDone.load() && ring.readAvailable() == 0)
                finished.store(true);
            return;
        }
        output += count * unsigned(deviceChannels);
        frames -= count;
    }
}

bool PlaybackStream::Shared::mixFromRing(float *output, unsigned long frames, int deviceChannels)
{
    // Room for 256 frames of two channels, the most start allows.
    float chunk[kChunkFrames * 2];
    const size_t wanted = size_t(frames) * unsigned(channels);
    const size_t got = ring.read(chunk, wanted);
    const float level = gain.load(std::memory_order_relaxed);
    if (level != 1.0f)
        for (size_t i = 0; i < got; ++i)
            chunk[i] *= level;
    const unsigned long gotFrames = got / unsigned(channels);
    meter.add(chunk, gotFrames, channels);
    played.fetch_add(gotFrames, std::memory_order_relaxed);
    // Values are added, not stored, and only to channels both sides have; further device channels
    // get nothing from this stream.
    const int shared = std::min(channels, deviceChannels);
    for (unsigned long f = 0; f < gotFrames; ++f)
        for (int c = 0; c < shared; ++c)
            output[f * unsigned(deviceChannels) + unsigned(c)] += chunk[f * unsigned(channels) + unsigned(c)];
    // False on a short read, which process takes as the ring run dry.
    return got == wanted;
}

} // namespace orv::audio::io
