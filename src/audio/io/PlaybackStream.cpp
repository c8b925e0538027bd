#include "audio/io/PlaybackStream.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>

namespace orv::audio::io {

namespace {
constexpr double kRingSeconds = 0.5;
constexpr auto kFeederNap = std::chrono::milliseconds(5);
} // namespace

PlaybackStream::PlaybackStream(const PlaybackConfig &config, double rate, int channels)
    : m_rate(rate), m_channels(channels),
      m_pipeline(config.sound, config.fromFrame, config.toFrame, channels, rate),
      m_ring(size_t(rate * kRingSeconds) * channels)
{
    m_pipeline.setTempo(config.tempoPercent);
    m_base = {0, std::clamp<int64_t>(config.fromFrame, 0, config.sound->frames())};
    m_gain.store(config.gain);
}

Result<std::unique_ptr<PlaybackStream>> PlaybackStream::open(const PlaybackConfig &config)
{
    if (Status ready = AudioSystem::instance().ensureInitialized(); !ready)
        return ready.error();
    if (!config.sound || config.sound->empty())
        return fail("There is no sound to play.");
    if (config.device.outputChannels < 1)
        return fail("The output device has no channels.");
    AudioSystem &system = AudioSystem::instance();
    const int channels = std::min(config.device.outputChannels, 2);
    const double rate = system.streamRate(config.device, false, channels, config.sound->sampleRate);
    std::unique_ptr<PlaybackStream> stream(new PlaybackStream(config, rate, channels));

    const PaDeviceInfo *info = Pa_GetDeviceInfo(config.device.paIndex);
    PaStreamParameters parameters{};
    parameters.device = config.device.paIndex;
    parameters.channelCount = channels;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info ? info->defaultLowOutputLatency : 0.05;
    PaStream *handle = nullptr;
    const PaError error = Pa_OpenStream(&handle, nullptr, &parameters, rate, paFramesPerBufferUnspecified, paClipOff,
                                        &PlaybackStream::callback, stream.get());
    if (error != paNoError)
        return fail(std::string("The output device cannot be opened: ") + Pa_GetErrorText(error));
    stream->m_stream = handle;
    system.streamOpened();
    Pa_SetStreamFinishedCallback(handle, &PlaybackStream::streamFinished);
    return stream;
}

PlaybackStream::~PlaybackStream()
{
    const bool lost = deviceLost();
    m_running.store(false);
    m_stopFeeder.store(true);
    if (m_feeder.joinable())
        m_feeder.join();
    if (!m_stream)
        return;
    // A stream whose server is gone never confirms a stop or a close; asking would
    // wait forever.
    if (lost) {
        AudioSystem::instance().streamAbandoned(m_stream);
        return;
    }
    if (Pa_IsStreamStopped(m_stream) == 0)
        Pa_AbortStream(m_stream);
    Pa_CloseStream(m_stream);
    AudioSystem::instance().streamClosed();
}

Status PlaybackStream::start()
{
    // Fill the ring first so the device never starts on an empty ring.
    while (feedOnce()) {
    }
    m_feeder = std::thread([this] { feedLoop(); });
    m_running.store(true);
    const PaError error = Pa_StartStream(m_stream);
    if (error != paNoError) {
        m_running.store(false);
        return fail(std::string("The output device cannot start: ") + Pa_GetErrorText(error));
    }
    return {};
}

bool PlaybackStream::feedOnce()
{
    if (m_pendingOffset >= m_pending.size()) {
        if (m_pipeline.drained()) {
            m_sourceDone.store(true);
            return false;
        }
        m_pending.clear();
        m_pendingOffset = 0;
        const int64_t reached = m_pipeline.produce(m_pending);
        m_produced += m_pending.size() / m_channels;
        std::lock_guard lock(m_markersMutex);
        m_markers.push_back({m_produced, reached});
    }
    const size_t written = m_ring.write(m_pending.data() + m_pendingOffset, m_pending.size() - m_pendingOffset);
    m_pendingOffset += written;
    return m_pendingOffset >= m_pending.size();
}

void PlaybackStream::feedLoop()
{
    while (!m_stopFeeder.load() && !m_sourceDone.load()) {
        if (!feedOnce())
            std::this_thread::sleep_for(kFeederNap);
    }
}

int64_t PlaybackStream::positionFrame()
{
    const uint64_t played = m_played.load();
    std::lock_guard lock(m_markersMutex);
    // Strictly before: the time-stretcher takes sound in before it gives any out, so
    // the first markers may reach sound frames with no device frame yet.
    while (!m_markers.empty() && m_markers.front().deviceFrames < played) {
        m_base = m_markers.front();
        m_markers.pop_front();
    }
    if (m_markers.empty() || m_markers.front().deviceFrames == m_base.deviceFrames)
        return m_base.soundFrame;
    const Marker &next = m_markers.front();
    const double share = double(played - m_base.deviceFrames) / double(next.deviceFrames - m_base.deviceFrames);
    return m_base.soundFrame + int64_t(share * double(next.soundFrame - m_base.soundFrame));
}

bool PlaybackStream::deviceLost() const
{
    return m_running.load() && (m_endedByItself.load() || Pa_IsStreamActive(m_stream) != 1);
}

int PlaybackStream::callback(const void *, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self)
{
    static_cast<PlaybackStream *>(self)->render(static_cast<float *>(output), frames);
    return paContinue;
}

void PlaybackStream::streamFinished(void *self)
{
    auto *stream = static_cast<PlaybackStream *>(self);
    if (stream->m_running.load())
        stream->m_endedByItself.store(true);
}

void PlaybackStream::render(float *output, unsigned long frames)
{
    const size_t wanted = size_t(frames) * m_channels;
    if (m_paused.load(std::memory_order_relaxed)) {
        std::fill(output, output + wanted, 0.0f);
        return;
    }
    const size_t got = m_ring.read(output, wanted);
    std::fill(output + got, output + wanted, 0.0f);
    const float gain = m_gain.load(std::memory_order_relaxed);
    if (gain != 1.0f)
        for (size_t i = 0; i < got; ++i)
            output[i] *= gain;
    m_meter.add(output, got / m_channels, m_channels);
    m_played.fetch_add(got / m_channels, std::memory_order_relaxed);
    if (got < wanted && m_sourceDone.load() && m_ring.readAvailable() == 0)
        m_finished.store(true);
}

} // namespace orv::audio::io
