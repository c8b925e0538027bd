#include "audio/io/CaptureStream.h"

#include <portaudio.h>

#include <algorithm>

namespace orv::audio::io {

namespace {
// Seconds of audio the ring holds: the UI thread drains it, and may be busy
// (a dialog, a long load) for a while without losing anything.
constexpr double kRingSeconds = 8.0;
constexpr unsigned long kChunkFrames = 256;
} // namespace

CaptureStream::CaptureStream(const CaptureConfig &config, double rate, int deviceChannels)
    : m_pick(config.pick), m_rate(rate), m_deviceChannels(deviceChannels),
      m_ring(size_t(rate * kRingSeconds) * config.pick.size())
{
}

Result<std::unique_ptr<CaptureStream>> CaptureStream::open(const CaptureConfig &config)
{
    if (Status ready = AudioSystem::instance().ensureInitialized(); !ready)
        return ready.error();
    if (config.pick.empty() || config.pick.size() > 2)
        return fail("A recording takes one or two input channels.");
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    if (deviceChannels > config.device.inputChannels || *std::min_element(config.pick.begin(), config.pick.end()) < 0)
        return fail("The chosen input channel does not exist on this device.");

    AudioSystem &system = AudioSystem::instance();
    const double rate = system.streamRate(config.device, true, deviceChannels, config.wantedRate);
    std::unique_ptr<CaptureStream> stream(new CaptureStream(config, rate, deviceChannels));

    const PaDeviceInfo *info = Pa_GetDeviceInfo(config.device.paIndex);
    PaStreamParameters parameters{};
    parameters.device = config.device.paIndex;
    parameters.channelCount = deviceChannels;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info ? info->defaultLowInputLatency : 0.05;
    PaStream *handle = nullptr;
    const PaError error = Pa_OpenStream(&handle, &parameters, nullptr, rate, paFramesPerBufferUnspecified, paClipOff,
                                        &CaptureStream::callback, stream.get());
    if (error != paNoError)
        return fail(std::string("The input device cannot be opened: ") + Pa_GetErrorText(error));
    stream->m_stream = handle;
    system.streamOpened();
    Pa_SetStreamFinishedCallback(handle, &CaptureStream::finished);
    return stream;
}

CaptureStream::~CaptureStream()
{
    stop();
    if (!m_stream)
        return;
    if (m_lost) {
        AudioSystem::instance().streamAbandoned(m_stream);
        return;
    }
    Pa_CloseStream(m_stream);
    AudioSystem::instance().streamClosed();
}

Status CaptureStream::start()
{
    m_running.store(true);
    const PaError error = Pa_StartStream(m_stream);
    if (error != paNoError) {
        m_running.store(false);
        return fail(std::string("The input device cannot start: ") + Pa_GetErrorText(error));
    }
    return {};
}

void CaptureStream::stop()
{
    const bool lost = deviceLost();
    if (!m_running.exchange(false))
        return;
    // A stream whose server is gone never confirms a stop; asking would wait forever.
    m_lost = m_lost || lost;
    if (!m_lost && Pa_IsStreamStopped(m_stream) == 0)
        Pa_StopStream(m_stream);
}

bool CaptureStream::deviceLost() const
{
    return m_running.load() && (m_endedByItself.load() || Pa_IsStreamActive(m_stream) != 1);
}

size_t CaptureStream::drain(std::vector<float> &out)
{
    const size_t width = m_pick.size();
    const size_t frames = m_ring.readAvailable() / width;
    const size_t start = out.size();
    out.resize(start + frames * width);
    m_ring.read(out.data() + start, frames * width);
    return frames;
}

int CaptureStream::callback(const void *input, void *, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self)
{
    if (input)
        static_cast<CaptureStream *>(self)->capture(static_cast<const float *>(input), frames);
    return paContinue;
}

void CaptureStream::finished(void *self)
{
    auto *stream = static_cast<CaptureStream *>(self);
    if (stream->m_running.load())
        stream->m_endedByItself.store(true);
}

void CaptureStream::capture(const float *input, unsigned long frames)
{
    if (m_paused.load(std::memory_order_relaxed))
        return;
    const size_t width = m_pick.size();
    float chunk[kChunkFrames * 2];
    while (frames > 0) {
        const unsigned long count = std::min(frames, kChunkFrames);
        for (unsigned long f = 0; f < count; ++f)
            for (size_t c = 0; c < width; ++c)
                chunk[f * width + c] = input[f * m_deviceChannels + m_pick[c]];
        m_meter.add(chunk, count, int(width));
        const size_t written = m_ring.write(chunk, count * width);
        if (written < count * width)
            m_dropped.fetch_add(count - written / width, std::memory_order_relaxed);
        input += count * m_deviceChannels;
        frames -= count;
    }
}

} // namespace orv::audio::io
