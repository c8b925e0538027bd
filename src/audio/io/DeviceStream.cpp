/*
 * Wraps one PortAudio stream. open() builds low-latency parameters and registers the callback with
 * the object as its user data, and start() runs the stream once. serve() hands each period to the
 * states in the kMaxAttached places, which attach() and detach() fill and clear with atomic
 * exchanges. The audio thread's watch() compares periods with the clock to notice a stream that
 * went silent or ended, and close(), or forget() for a lost JACK stream, releases the handle.
 */
#include "audio/io/DeviceStream.h"

#include <portaudio.h>

#include <algorithm>
#include <thread>

namespace orv::audio::io {

namespace {

enum class Latency { Low, High };

// The one place a stream's parameters are made: for opening a stream (low latency)
// and for asking about a rate (high latency, as a device's most tolerant setting).
PaStreamParameters parametersFor(const DeviceInfo &device, Direction direction, int channels, Latency latency)
{
    const PaDeviceInfo *info = Pa_GetDeviceInfo(device.paIndex);
    const bool input = direction == Direction::Input;
    PaStreamParameters parameters{};
    parameters.device = device.paIndex;
    parameters.channelCount = channels;
    parameters.sampleFormat = paFloat32;
    // Without device info the latency falls back to fixed seconds: 0.05 for opening and 0.1 for
    // asking.
    if (!info)
        parameters.suggestedLatency = latency == Latency::Low ? 0.05 : 0.1;
    else if (latency == Latency::Low)
        parameters.suggestedLatency = input ? info->defaultLowInputLatency : info->defaultLowOutputLatency;
    else
        parameters.suggestedLatency = input ? info->defaultHighInputLatency : info->defaultHighOutputLatency;
    return parameters;
}

// PortAudio's mark of a valid stream, the first member of every stream it opens
// (PA_STREAM_MAGIC in its sources).
constexpr unsigned long kPaStreamMagic = 0x18273645;

QString paReason(const char *what, PaError error)
{
    return QString::fromUtf8(what) + QString::fromUtf8(Pa_GetErrorText(error));
}

} // namespace

Result<std::shared_ptr<DeviceStream>> DeviceStream::open(const StreamSpec &spec)
{
    const bool input = spec.direction == Direction::Input;
    const PaStreamParameters parameters = parametersFor(spec.device, spec.direction, spec.channels, Latency::Low);
    // The object is made before opening so that its address can be the callback's user data; if
    // opening fails it is dropped with no handle kept.
    std::shared_ptr<DeviceStream> stream(new DeviceStream(spec));
    PaStream *handle = nullptr;
    const PaError error = Pa_OpenStream(&handle, input ? &parameters : nullptr, input ? nullptr : &parameters, spec.rate,
                                        paFramesPerBufferUnspecified, paClipOff, &DeviceStream::callback, stream.get());
    if (error != paNoError)
        return fail(paReason(input ? "The input device cannot be opened: " : "The output device cannot be opened: ", error));
    stream->m_handle = handle;
    // The finished callback records an end that PortAudio reports, which lost() and lossCause()
    // read.
    Pa_SetStreamFinishedCallback(handle, &DeviceStream::finished);
    return stream;
}

bool DeviceStream::supports(const DeviceInfo &device, Direction direction, int channels, double rate)
{
    const PaStreamParameters parameters = parametersFor(device, direction, channels, Latency::High);
    const bool input = direction == Direction::Input;
    return Pa_IsFormatSupported(input ? &parameters : nullptr, input ? nullptr : &parameters, rate) == paFormatIsSupported;
}

Status DeviceStream::start()
{
    if (m_started)
        return {};
    const PaError error = Pa_StartStream(static_cast<PaStream *>(m_handle));
    if (error != paNoError)
        return fail(paReason(m_spec.direction == Direction::Input ? "The input device cannot start: "
                                                                  : "The output device cannot start: ",
                             error));
    m_started = true;
    // The watch's baseline starts here, so time before the start never counts as silence.
    m_watchedPeriods = m_periods.load();
    m_watchedSince = std::chrono::steady_clock::now();
    return {};
}

bool DeviceStream::attach(StreamState &stream)
{
    for (auto &place : m_attached) {
        StreamState *empty = nullptr;
        // The exchange succeeds only on an empty place, so a taken place is never overwritten.
        if (place.compare_exchange_strong(empty, &stream))
            return true;
    }
    return false;
}

void DeviceStream::detach(StreamState &stream)
{
    for (auto &place : m_attached) {
        StreamState *attached = &stream;
        // Clears every place that holds this stream and leaves the others untouched.
        place.compare_exchange_strong(attached, nullptr);
    }
    // Both sides order their two steps sequentially consistently: a callback that raised
    // the flag after this point finds the place empty, one that raised it before is waited for.
    while (m_serving.load())
        std::this_thread::yield();
}

bool DeviceStream::idle() const
{
    return std::all_of(m_attached.begin(), m_attached.end(), [](const auto &place) { return place.load() == nullptr; });
}

bool DeviceStream::lost()
{
    // Pa_IsStreamActive answers 1 only for a running stream, so an error code also counts as lost.
    return m_started && (m_silent || m_endedByItself.load() || Pa_IsStreamActive(static_cast<PaStream *>(m_handle)) != 1);
}

LossCause DeviceStream::lossCause()
{
    // Ended takes precedence: a stream that is both silent and no longer active reports Ended.
    const bool ended = m_endedByItself.load() || Pa_IsStreamActive(static_cast<PaStream *>(m_handle)) != 1;
    return ended ? LossCause::Ended : LossCause::NoFrames;
}

bool DeviceStream::watch(std::chrono::steady_clock::time_point now)
{
    if (!m_started || m_lostSeen)
        return false;
    const uint64_t periods = m_periods.load(std::memory_order_relaxed);
    // A new period restarts the silence clock; 500 ms with the count unchanged marks the stream
    // silent.
    if (periods != m_watchedPeriods) {
        m_watchedPeriods = periods;
        m_watchedSince = now;
    } else if (now - m_watchedSince >= kSilentLimit) {
        m_silent = true;
    }
    // Once m_lostSeen is set, later calls return at the first test, so a loss is reported only
    // once.
    m_lostSeen = lost();
    return m_lostSeen;
}

bool DeviceStream::forget()
{
    auto *handle = static_cast<unsigned long *>(m_handle);
    // Only a JACK stream whose first word still carries PortAudio's mark is touched; anything else
    // stays open.
    if (!handle || !isJack() || *handle != kPaStreamMagic)
        return false;
    // With its mark cleared, Pa_CloseStream takes the stream off the list of open
    // streams and goes no further: it neither stops it nor asks the server anything.
    *handle = 0;
    Pa_CloseStream(handle);
    m_handle = nullptr;
    m_started = false;
    return true;
}

void DeviceStream::close()
{
    auto *handle = static_cast<PaStream *>(m_handle);
    if (!handle)
        return;
    // A stream that is still running is aborted, dropping its pending buffers instead of playing
    // them out, before it is closed.
    if (Pa_IsStreamStopped(handle) == 0)
        Pa_AbortStream(handle);
    Pa_CloseStream(handle);
    m_handle = nullptr;
    m_started = false;
}

int DeviceStream::callback(const void *input, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *,
                           unsigned long, void *self)
{
    static_cast<DeviceStream *>(self)->serve(static_cast<const float *>(input), static_cast<float *>(output), frames);
    return paContinue;
}

void DeviceStream::serve(const float *input, float *output, unsigned long frames)
{
    // The output is zeroed first so that each attached stream can add into it.
    if (output)
        std::fill(output, output + frames * unsigned(m_spec.channels), 0.0f);
    // The period is counted before the walk, so the watch sees periods even when nothing is
    // attached.
    m_periods.fetch_add(1, std::memory_order_relaxed);
    m_serving.store(true);
    for (auto &place : m_attached)
        if (StreamState *stream = place.load())
            stream->process(input, output, frames, m_spec.channels);
    m_serving.store(false);
}

void DeviceStream::finished(void *self)
{
    static_cast<DeviceStream *>(self)->m_endedByItself.store(true);
}

} // namespace orv::audio::io
