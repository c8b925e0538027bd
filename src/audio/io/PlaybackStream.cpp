#include "audio/io/PlaybackStream.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>

namespace orv::audio::io {

namespace {
constexpr double kRingSeconds = 0.5;
constexpr auto kFeederNap = std::chrono::milliseconds(5);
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
    const bool queued = system.thread().post([config, shared, rate] {
        if (shared->abandoned.load())
            return;
        if (Status started = startHere(config, shared, rate); !started)
            return shared->refuse(started.reason());
        shared->phase.store(StartPhase::Running, std::memory_order_release);
    });
    if (!queued)
        return fail("The audio system has ended.");
    const int64_t from = std::clamp<int64_t>(config.fromFrame, 0, config.sound->frames());
    return std::unique_ptr<PlaybackStream>(new PlaybackStream(std::move(shared), rate, from));
}

Status PlaybackStream::startHere(const PlaybackConfig &config, const std::shared_ptr<Shared> &shared, double rate)
{
    const PaDeviceInfo *info = Pa_GetDeviceInfo(config.device.paIndex);
    PaStreamParameters parameters{};
    parameters.device = config.device.paIndex;
    parameters.channelCount = shared->channels;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info ? info->defaultLowOutputLatency : 0.05;
    PaStream *handle = nullptr;
    const PaError error = Pa_OpenStream(&handle, nullptr, &parameters, rate, paFramesPerBufferUnspecified, paClipOff,
                                        &PlaybackStream::callback, shared.get());
    if (error != paNoError)
        return fail(QStringLiteral("The output device cannot be opened: ") + QString::fromUtf8(Pa_GetErrorText(error)));
    shared->handle = handle;
    Pa_SetStreamFinishedCallback(handle, &PlaybackStream::streamFinished);
    shared->jack = config.device.type == DeviceType::Jack;
    AudioSystem::instance().streamOpened(shared);

    // Fill the ring first so the device never starts on an empty ring.
    while (shared->feedOnce()) {
    }
    Shared *feeding = shared.get();
    shared->feeder = std::thread([feeding] { feeding->feedLoop(); });
    shared->running.store(true);
    const PaError startError = Pa_StartStream(handle);
    if (startError != paNoError) {
        shared->running.store(false);
        return fail(QStringLiteral("The output device cannot start: ") + QString::fromUtf8(Pa_GetErrorText(startError)));
    }
    shared->started = true;
    return {};
}

PlaybackStream::~PlaybackStream()
{
    m_shared->abandoned.store(true);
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
    if (pendingOffset >= pending.size()) {
        if (pipeline.drained()) {
            sourceDone.store(true);
            return false;
        }
        pending.clear();
        pendingOffset = 0;
        const int64_t reached = pipeline.produce(pending);
        produced += pending.size() / channels;
        std::lock_guard lock(markersMutex);
        markers.push_back({produced, reached});
    }
    const size_t written = ring.write(pending.data() + pendingOffset, pending.size() - pendingOffset);
    pendingOffset += written;
    return pendingOffset >= pending.size();
}

void PlaybackStream::Shared::feedLoop()
{
    while (!stopRequested.load() && !sourceDone.load()) {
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
        m_base = markers.front();
        markers.pop_front();
    }
    if (markers.empty() || markers.front().deviceFrames == m_base.deviceFrames)
        return m_base.soundFrame;
    const Marker &next = markers.front();
    const double share = double(played - m_base.deviceFrames) / double(next.deviceFrames - m_base.deviceFrames);
    return m_base.soundFrame + int64_t(share * double(next.soundFrame - m_base.soundFrame));
}

int PlaybackStream::callback(const void *, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self)
{
    static_cast<Shared *>(self)->render(static_cast<float *>(output), frames);
    return paContinue;
}

void PlaybackStream::streamFinished(void *self)
{
    auto *shared = static_cast<Shared *>(self);
    if (shared->running.load())
        shared->endedByItself.store(true);
}

void PlaybackStream::Shared::render(float *output, unsigned long frames)
{
    const size_t wanted = size_t(frames) * channels;
    if (paused.load(std::memory_order_relaxed)) {
        std::fill(output, output + wanted, 0.0f);
        return;
    }
    const size_t got = ring.read(output, wanted);
    std::fill(output + got, output + wanted, 0.0f);
    const float level = gain.load(std::memory_order_relaxed);
    if (level != 1.0f)
        for (size_t i = 0; i < got; ++i)
            output[i] *= level;
    meter.add(output, got / channels, channels);
    played.fetch_add(got / channels, std::memory_order_relaxed);
    if (got < wanted && sourceDone.load() && ring.readAvailable() == 0)
        finished.store(true);
}

} // namespace orv::audio::io
