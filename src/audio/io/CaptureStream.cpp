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

Status CaptureStream::checked(const CaptureConfig &config)
{
    if (Status ready = AudioSystem::instance().ensureInitialized(); !ready)
        return ready;
    if (config.pick.empty() || config.pick.size() > 2)
        return fail("A recording takes one or two input channels.");
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    if (deviceChannels > config.device.inputChannels || *std::min_element(config.pick.begin(), config.pick.end()) < 0)
        return fail("The chosen input channel does not exist on this device.");
    return {};
}

std::shared_ptr<CaptureStream::Shared> CaptureStream::shareFor(const CaptureConfig &config, double rate)
{
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    return std::make_shared<Shared>(config.pick, deviceChannels, size_t(rate * kRingSeconds) * config.pick.size());
}

Result<std::unique_ptr<CaptureStream>> CaptureStream::start(const CaptureConfig &config)
{
    if (Status ok = checked(config); !ok)
        return ok.error();
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    // A JACK device answers this without the audio thread, so the caller never waits.
    const double rate = AudioSystem::instance().streamRate(config.device, true, deviceChannels, config.wantedRate);
    auto shared = shareFor(config, rate);
    const bool queued = AudioSystem::instance().thread().post([config, rate, shared] {
        if (shared->abandoned.load())
            return;
        if (Status opened = openHere(config, rate, shared); !opened)
            return shared->refuse(opened.reason());
        if (Status started = startHere(*shared); !started)
            return shared->refuse(started.reason());
        shared->phase.store(StartPhase::Running, std::memory_order_release);
    });
    if (!queued)
        return fail("The audio system has ended.");
    return std::unique_ptr<CaptureStream>(new CaptureStream(std::move(shared), rate));
}

Status CaptureStream::probe(const CaptureConfig &config)
{
    if (Status ok = checked(config); !ok)
        return ok;
    AudioSystem &system = AudioSystem::instance();
    const int deviceChannels = *std::max_element(config.pick.begin(), config.pick.end()) + 1;
    const double rate = system.streamRate(config.device, true, deviceChannels, config.wantedRate);
    auto shared = shareFor(config, rate);
    Status opened = system.thread().call([&] { return openHere(config, rate, shared); });
    // Closing is posted, as for any stream: the caller waits for the answer only.
    system.thread().post([shared] { AudioSystem::instance().closeStream(shared); });
    return opened;
}

Status CaptureStream::openHere(const CaptureConfig &config, double rate, const std::shared_ptr<Shared> &shared)
{
    const PaDeviceInfo *info = Pa_GetDeviceInfo(config.device.paIndex);
    PaStreamParameters parameters{};
    parameters.device = config.device.paIndex;
    parameters.channelCount = shared->deviceChannels;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info ? info->defaultLowInputLatency : 0.05;
    PaStream *handle = nullptr;
    const PaError error = Pa_OpenStream(&handle, &parameters, nullptr, rate, paFramesPerBufferUnspecified, paClipOff,
                                        &CaptureStream::callback, shared.get());
    if (error != paNoError)
        return fail(QStringLiteral("The input device cannot be opened: ") + QString::fromUtf8(Pa_GetErrorText(error)));
    shared->handle = handle;
    Pa_SetStreamFinishedCallback(handle, &CaptureStream::finished);
    shared->jack = config.device.type == DeviceType::Jack;
    AudioSystem::instance().streamOpened(shared);
    return {};
}

CaptureStream::~CaptureStream()
{
    stop();
    m_shared->abandoned.store(true);
    AudioSystem::instance().thread().post([shared = std::move(m_shared)] { AudioSystem::instance().closeStream(shared); });
}

Status CaptureStream::startHere(Shared &shared)
{
    shared.running.store(true);
    const PaError error = Pa_StartStream(static_cast<PaStream *>(shared.handle));
    if (error != paNoError) {
        shared.running.store(false);
        return fail(QStringLiteral("The input device cannot start: ") + QString::fromUtf8(Pa_GetErrorText(error)));
    }
    shared.started = true;
    return {};
}

void CaptureStream::stop()
{
    m_shared->taking.store(false);
}

size_t CaptureStream::drain(std::vector<float> &out)
{
    const size_t width = m_shared->pick.size();
    const size_t frames = m_shared->ring.readAvailable() / width;
    const size_t start = out.size();
    out.resize(start + frames * width);
    m_shared->ring.read(out.data() + start, frames * width);
    return frames;
}

int CaptureStream::callback(const void *input, void *, unsigned long frames, const PaStreamCallbackTimeInfo *, unsigned long, void *self)
{
    if (input)
        static_cast<Shared *>(self)->capture(static_cast<const float *>(input), frames);
    return paContinue;
}

void CaptureStream::finished(void *self)
{
    auto *shared = static_cast<Shared *>(self);
    if (shared->running.load())
        shared->endedByItself.store(true);
}

void CaptureStream::Shared::capture(const float *input, unsigned long frames)
{
    if (paused.load(std::memory_order_relaxed) || !taking.load(std::memory_order_acquire))
        return;
    const size_t width = pick.size();
    float chunk[kChunkFrames * 2];
    while (frames > 0) {
        const unsigned long count = std::min(frames, kChunkFrames);
        for (unsigned long f = 0; f < count; ++f)
            for (size_t c = 0; c < width; ++c)
                chunk[f * width + c] = input[f * deviceChannels + pick[c]];
        meter.add(chunk, count, int(width));
        const size_t written = ring.write(chunk, count * width);
        if (written < count * width)
            dropped.fetch_add(count - written / width, std::memory_order_relaxed);
        input += count * deviceChannels;
        frames -= count;
    }
}

} // namespace orv::audio::io
