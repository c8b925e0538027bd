#include "audio/controls/Recorder.h"

#include "audio/controls/SampleBlocks.h"

#include "audio/base/TimeText.h"
#include "audio/codec/SoundFile.h"
#include "audio/dsp/Levels.h"
#include "audio/io/CaptureStream.h"
#include "audio/io/StreamResampler.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

namespace orv::audio {

using io::ErrorCode;

namespace {
// The pump turns what the audio thread left in rings and atomics into events.
constexpr int kPumpMs = 25;
constexpr int kDurationEveryTicks = 4; // about every 100 ms
// The most a turn of the pump collects: after the UI thread was held up, what the ring
// gathered meanwhile is caught up with over the next turns, each one's work bounded.
constexpr double kTurnSeconds = 0.25;
// The audio thread sees a lost stream within DeviceStream::kSilentLimit; the user hears of it soon after.
constexpr int kLossWatchMs = 200;

// Holds the workers that put takes together while a test keeps it closed.
class AssemblyLatch {
public:
    void hold(bool held)
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = held;
        }
        m_opened.notify_all();
    }
    void pass()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return !m_held; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_held = false;
};

AssemblyLatch &assemblyLatch()
{
    static AssemblyLatch latch;
    return latch;
}
} // namespace

// One recording from start to stop, at the recorder's rate and channel count.
class RecordingSession {
public:
    RecordingSession(std::unique_ptr<io::CaptureStream> stream, int rate, int channels)
        : stream(std::move(stream)), resampler(this->stream->rate(), rate, channels), rate(rate), channels(channels),
          turnFrames(size_t(this->stream->rate() * kTurnSeconds))
    {
        // A turn's buffers are made once, not grown while the recording runs.
        buffer.reserve(turnFrames * size_t(channels));
        converted.reserve((turnFrames * size_t(rate) / size_t(std::max(1.0, this->stream->rate())) + 64) * size_t(channels));
    }

    // Moves what the callback captured (at most `most` frames of it) into `recorded`, at
    // the recorder's rate. Where the system has no memory left for it, the recording
    // ends with what it kept.
    void collect(size_t most = SIZE_MAX)
    {
        if (!memoryRefused.isEmpty())
            return;
        try {
            buffer.clear();
            const size_t frames = stream->drain(buffer, most);
            converted.clear();
            resampler.process(buffer.data(), frames, converted);
        } catch (const std::bad_alloc &) {
            memoryRefused = SampleBlocks::noMemoryReason();
            return;
        }
        keep();
    }

    // The converted frames join the recording and go to the tap as well; the tap gets
    // what the recording kept and nothing after, so the draft holds the take.
    void keep()
    {
        if (!memoryRefused.isEmpty())
            return;
        if (Status kept = recorded.append(converted.data(), converted.size()); !kept) {
            memoryRefused = kept.reason();
            return;
        }
        if (tap && !converted.empty())
            tap->frames(converted.data(), int64_t(converted.size()) / channels);
    }

    // Takes what was captured up to now; the device closes on the audio thread once
    // the session is gone, and nobody waits for it.
    SampleBlocks finish()
    {
        stream->stop();
        collect();
        converted.clear();
        resampler.flush(converted);
        keep();
        return std::move(recorded);
    }

    qint64 recordedMs() const { return qint64(recorded.size() / size_t(channels)) * 1000 / rate; }

    std::unique_ptr<io::CaptureStream> stream;
    io::StreamResampler resampler;
    int rate;
    int channels;
    size_t turnFrames; // the most a turn of the pump collects, at the device's rate
    bool paused = false;
    bool announced = false; // RecordingStarted emitted
    RecordingMode mode = RecordingMode::New;
    qint64 positionMs = 0;
    std::shared_ptr<FrameTap> tap;
    std::vector<float> buffer;    // drained at the device's rate
    std::vector<float> converted; // the same at the recording's rate
    SampleBlocks recorded;
    QString memoryRefused; // why the recording ended where memory ran out
};

Recorder::Recorder(QObject *parent)
    : QObject(parent), m_analyzer([this] { return currentSound(); }, [this] { analyze(); })
{
    m_pump.setInterval(kPumpMs);
    connect(&m_pump, &QTimer::timeout, this, &Recorder::pump);
    m_lossesSeen = io::AudioSystem::instance().lastLoss().count;
    m_lossWatch.setInterval(kLossWatchMs);
    connect(&m_lossWatch, &QTimer::timeout, this, &Recorder::watchLosses);
    m_lossWatch.start();
    m_analysis.setMaxThreadCount(1);
}

Recorder::~Recorder()
{
    // A worker still putting a take together tells this recorder when it is done.
    for (const std::shared_future<SoundPtr> &take : m_assembling)
        take.wait();
    m_analysis.waitForDone();
}

void Recorder::holdAssemblies(bool held) { assemblyLatch().hold(held); }

int Recorder::getInputDeviceCount() const { return m_inputs.count(); }

QString Recorder::getInputDeviceName(int device) const
{
    const io::DeviceInfo *info = m_inputs.at(device);
    return info ? QString::fromStdString(info->name) : QString();
}

int Recorder::getInputDeviceType(int device) const { return m_inputs.isJack(device) ? 1 : 0; }

int Recorder::openInputDevice(int device) { return report(m_error, probeInputDevice(device)); }

ControlStatus Recorder::probeInputDevice(int device)
{
    const io::DeviceInfo *info = m_inputs.at(device);
    if (!info)
        return failWith(ErrorCode::NoSuchDevice, QStringLiteral("There is no input device %1.").arg(device));
    if (isRecording())
        return {};
    if (Status usable = io::CaptureStream::probe({*info, {0}, info->defaultRate}); !usable)
        return failWith(ErrorCode::DeviceRefused, usable.reason());
    return {};
}

int Recorder::getInputChannelCount(int device) const
{
    const io::DeviceInfo *info = m_inputs.at(device);
    return info ? io::listedInputChannels(*info) : 0;
}

QString Recorder::getInputChannelName(int device, int channel) const
{
    const io::DeviceInfo *info = m_inputs.at(device);
    return info ? QString::fromStdString(io::inputChannelName(*info, channel)) : QString();
}

int Recorder::getSelectedInputChannel(int device) const
{
    const auto found = m_selectedChannel.find(device);
    return found == m_selectedChannel.end() ? 0 : found->second;
}

int Recorder::refreshDevices() { return report(m_error, refreshDeviceList()); }

ControlStatus Recorder::refreshDeviceList()
{
    if (isRecording())
        return failWith(ErrorCode::Busy, "The device list cannot be refreshed while recording.");
    m_asioInputs.stopAll();
    if (Status refreshed = io::AudioSystem::instance().refresh(); !refreshed)
        return failWith(ErrorCode::Busy, refreshed.reason());
    return {};
}

void Recorder::setSampleRate(int hz)
{
    if (hz > 0)
        m_sampleRate = hz;
}

void Recorder::setChannels(int channels)
{
    if (channels == 1 || channels == 2)
        m_channels = channels;
}

void Recorder::setSampleFormat(int index)
{
    if (index >= 0 && index <= 4)
        m_sampleFormat = index;
}

void Recorder::setRecordingMode(int mode)
{
    if (isRecordingMode(mode))
        m_mode = RecordingMode(mode);
}

int Recorder::startRecordingFromDevice(int device, int channel)
{
    return report(m_error, recordFromChannel(device, channel));
}

int Recorder::startRecordingFromAsioDevice(int device, int firstChannel, int channelCount)
{
    return report(m_error, recordFromJackChannels(device, firstChannel, channelCount));
}

int Recorder::pauseRecording() { return report(m_error, setSessionPaused(true)); }

int Recorder::resumeRecording() { return report(m_error, setSessionPaused(false)); }

int Recorder::stopRecording() { return report(m_error, endRecording()); }

ControlStatus Recorder::recordFromChannel(int device, int channel)
{
    const int count = getInputChannelCount(device);
    if (channel < 0 || channel >= count)
        return failWith(ErrorCode::BadParameter, QStringLiteral("The input channel %1 does not exist.").arg(channel));
    std::vector<int> pick{channel};
    if (m_channels == 2)
        pick.push_back(std::min(channel + 1, count - 1));
    ControlStatus started = beginSession(device, pick);
    if (started)
        m_selectedChannel[device] = channel;
    return started;
}

ControlStatus Recorder::recordFromJackChannels(int device, int firstChannel, int channelCount)
{
    const int count = getInputChannelCount(device);
    if (!m_inputs.isJack(device))
        return failWith(ErrorCode::NoSuchDevice, "The chosen entry is not a JACK input.");
    if (channelCount < 1 || channelCount > 2 || firstChannel < 0 || firstChannel + channelCount > count)
        return failWith(ErrorCode::BadParameter, QStringLiteral("The JACK input has no channels %1 to %2.")
                                                     .arg(firstChannel + 1)
                                                     .arg(firstChannel + channelCount));
    std::vector<int> pick;
    for (int i = 0; i < m_channels; ++i)
        pick.push_back(firstChannel + std::min(i, channelCount - 1));
    ControlStatus started = beginSession(device, pick);
    if (started)
        m_selectedChannel[device] = firstChannel;
    return started;
}

ControlStatus Recorder::beginSession(int device, std::vector<int> pick)
{
    if (isRecording())
        return failWith(ErrorCode::Busy, "A recording is already running.");
    // Streams lost since the last recording are opened anew first (or the reason why not).
    if (Status reopened = io::AudioSystem::instance().reopen(); !reopened)
        return failWith(ErrorCode::DeviceLost, reopened.reason());
    const io::DeviceInfo *info = m_inputs.at(device);
    if (!info)
        return failWith(ErrorCode::NoSuchDevice, QStringLiteral("There is no input device %1.").arg(device));
    auto stream = io::CaptureStream::start({*info, std::move(pick), double(m_sampleRate)});
    if (!stream)
        return failWith(ErrorCode::DeviceRefused, stream.reason());
    auto session = std::make_unique<RecordingSession>(std::move(stream.value()), m_sampleRate, m_channels);
    if (!session->resampler.ok())
        return failWith(ErrorCode::BadParameter, "The recording rate cannot be converted from the device's rate.");
    session->mode = m_mode;
    session->positionMs = m_mode == RecordingMode::Insert ? m_insertMs : m_overwriteMs;
    m_cutShort.clear();
    m_session = std::move(session);
    m_pumpTicks = 0;
    m_pump.start();
    return {};
}

ControlStatus Recorder::setSessionPaused(bool paused)
{
    if (!isRecording())
        return failWith(ErrorCode::NotActive, "No recording is running.");
    m_session->paused = paused;
    m_session->stream->setPaused(paused);
    return {};
}

ControlStatus Recorder::endRecording()
{
    if (!isRecording())
        return failWith(ErrorCode::NotActive, "No recording is running.");
    finishRecording(false);
    return {};
}

bool Recorder::isRecording() const { return m_session != nullptr; }

void Recorder::tapRecording(std::shared_ptr<FrameTap> tap)
{
    if (m_session)
        m_session->tap = std::move(tap);
}

bool Recorder::isPaused() const { return m_session && m_session->paused; }

QString Recorder::formatTime(qint64 ms) { return QString::fromStdString(orv::audio::formatTime(ms)); }

qint64 Recorder::getDuration() const { return m_sound.durationMs(); }

void Recorder::pump()
{
    if (!m_session)
        return;
    switch (m_session->stream->startPhase()) {
    case io::StartPhase::Starting:
        return;
    case io::StartPhase::Refused:
        refuseStart();
        return;
    case io::StartPhase::Running:
        break;
    }
    if (!m_session->announced) {
        m_session->announced = true;
        emit RecordingStarted();
    }
    m_session->collect(m_session->turnFrames);
    const io::Levels levels = m_session->stream->takeLevels();
    emit VUMeterValueChange(levels.left, levels.right);
    if (++m_pumpTicks % kDurationEveryTicks == 0)
        emit RecordingDuration(projectedDurationMs());
    if (m_session->stream->deviceLost() || !m_session->memoryRefused.isEmpty())
        finishRecording(true);
}

void Recorder::watchLosses()
{
    if (isRecording())
        return; // the recording's own loss ends it, and says so
    const io::DeviceLoss loss = io::AudioSystem::instance().lastLoss();
    if (loss.count == m_lossesSeen)
        return;
    m_lossesSeen = loss.count;
    emit DeviceLost(loss.reason);
}

void Recorder::refuseStart()
{
    const QString reason = m_session->stream->refusal();
    m_session.reset();
    m_pump.stop();
    // A server gone while the stream opened is a lost device, said as any loss of it.
    if (auto lost = io::AudioSystem::instance().lostInOpening())
        m_error.set(ErrorCode::DeviceLost, *lost);
    else
        m_error.set(ErrorCode::DeviceRefused, reason);
    emit RecordingStartFailed();
}

qint64 Recorder::projectedDurationMs() const
{
    const qint64 held = getDuration();
    const qint64 position = std::clamp<qint64>(m_session->positionMs, 0, held);
    return mergedFrames(held, m_session->recordedMs(), m_session->mode, position);
}

void Recorder::finishRecording(bool deviceFailed)
{
    std::unique_ptr<RecordingSession> session = std::move(m_session);
    m_pump.stop();
    SampleBlocks recorded = session->finish();
    // A recording its device cut short ends as at a Stop: what reached the draft is the take.
    if (session->tap)
        session->tap->stopped();
    const bool heldSomething = recorded.size() > 0;
    // Put together, and joined to the held sound, on a worker: the user waits for none of it.
    std::packaged_task<SoundPtr()> assembling = assemble(*session, std::move(recorded));
    const qint64 length = getDuration();
    if (deviceFailed) {
        const bool outOfMemory = !session->memoryRefused.isEmpty();
        const QString reason = outOfMemory ? session->memoryRefused : session->stream->lossReason();
        m_error.set(outOfMemory ? ErrorCode::OutOfMemory : ErrorCode::DeviceLost, reason);
        m_lossesSeen = io::AudioSystem::instance().lastLoss().count; // told with the recording's end
        if (heldSomething) {
            m_cutShort = reason;
            m_cutShortAtMs = length;
        }
    }
    const int result = deviceFailed && !heldSomething ? 0 : 1;
    queue([this, length, result] {
        emit VUMeterValueChange(0, 0);
        emit RecordingDuration(length);
        emit RecordingStopped(result);
    });
    // Started once the closing events are queued: its own event comes after them.
    std::thread(std::move(assembling)).detach();
}

std::packaged_task<SoundPtr()> Recorder::assemble(RecordingSession &session, SampleBlocks recorded)
{
    const int rate = session.rate;
    const int channels = session.channels;
    const RecordingMode mode = session.mode;
    const qint64 positionMs = session.positionMs;
    const int64_t recordedFrames = int64_t(recorded.size()) / channels;
    // A take that joins the held sound takes its format; its length is known before the merge.
    PendingSound held = mode != RecordingMode::New && !m_sound.empty() ? m_sound : PendingSound();
    const int64_t frames =
        held ? mergedTakeFrames(held.frames(), held.sampleRate(), recordedFrames, rate, mode, positionMs) : recordedFrames;
    const int assembly = ++m_assembly;
    std::packaged_task<SoundPtr()> task([this, recorded = std::move(recorded), held, rate, channels, mode, positionMs,
                                         assembly]() mutable {
        assemblyLatch().pass();
        SoundPtr sound;
        try {
            Sound take{rate, channels, recorded.release()};
            if (held) {
                // An earlier take still being put together is waited for here.
                const SoundPtr earlier = held.get();
                if (earlier)
                    sound = std::make_shared<const Sound>(mergeTake(*earlier, take, mode, positionMs));
            } else {
                sound = std::make_shared<const Sound>(std::move(take));
            }
        } catch (const std::bad_alloc &) {
            // No memory for it in one piece: the take's draft on disk is what is left of it.
        }
        // Whoever this tells finds the samples there: the task's result is set as it returns.
        queue([this, assembly] {
            if (assembly == m_assembly)
                emit RecordingFinalizationDone();
        });
        return sound;
    });
    std::shared_future<SoundPtr> take = task.get_future().share();
    std::erase_if(m_assembling, [](const std::shared_future<SoundPtr> &earlier) {
        return earlier.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    m_assembling.push_back(take);
    const int heldRate = held ? held.sampleRate() : rate;
    const int heldChannels = held ? held.channels() : channels;
    m_sound = PendingSound(heldRate, heldChannels, frames, std::move(take));
    return task;
}

int Recorder::exportToFile(int sampleRate, int channels, const QString &path)
{
    return report(m_error, exportHeldSound(sampleRate, channels, path));
}

ControlStatus Recorder::exportHeldSound(int sampleRate, int channels, const QString &path)
{
    if (isRecording())
        finishRecording(false);
    ControlStatus written = writeHeldSound(sampleRate, channels, path);
    const int result = written ? 1 : 0;
    queue([this, result] { emit SoundExportDone(result); });
    return written;
}

ControlStatus Recorder::writeHeldSound(int sampleRate, int channels, const QString &path)
{
    const SoundPtr sound = currentSound();
    if (!sound)
        return failWith(ErrorCode::NoSound, "The recorder holds no sound to export.");
    if (sampleRate < 0 || channels < 0 || channels > 2 || path.isEmpty())
        return failWith(ErrorCode::BadParameter, "The export needs a file name, a rate of 0 or more and 0, 1 or 2 channels.");
    const WavSpec spec{sampleRate, channels, SampleFormat(m_sampleFormat)};
    if (Status written = writeWavFile(path.toStdString(), *sound, spec); !written)
        return failWith(ErrorCode::WriteFailed, written.reason());
    return {};
}

void Recorder::prepareForLoad()
{
    if (isRecording())
        finishRecording(false);
}

int Recorder::loadSoundFromFile(const QString &path) { return report(m_error, takeSoundFromFile(path)); }

int Recorder::loadSoundFromEditor(const SoundSource &editor) { return report(m_error, takeSoundFrom(editor)); }

ControlStatus Recorder::takeSoundFromFile(const QString &path)
{
    prepareForLoad();
    Result<Sound> sound = readSoundFile(path.toStdString());
    if (!sound)
        return failWith(ErrorCode::FileUnreadable, sound.reason());
    takeOver(std::make_shared<const Sound>(std::move(sound).value()));
    queue([this] { emit RecordingFinalizationDone(); });
    return {};
}

ControlStatus Recorder::takeSoundFrom(const SoundSource &editor)
{
    prepareForLoad();
    SoundPtr sound = editor.currentSound();
    if (!sound)
        return failWith(ErrorCode::NoSound, "The editor holds no sound.");
    takeOver(std::move(sound));
    queue([this] { emit RecordingFinalizationDone(); });
    return {};
}

void Recorder::takeOver(SoundPtr sound)
{
    ++m_assembly; // a take still being put together is no longer the held sound
    m_sound = std::move(sound);
}

void Recorder::analyze()
{
    const int generation = ++m_analysisGeneration;
    const PendingSound held = m_sound;
    const int64_t block = m_analyzer.blockFrames();
    queue([this] { emit WaveAnalysisStart(); });
    m_analysis.start([this, held, block, generation] {
        // A take still being put together is waited for here, not on the UI thread.
        SoundPtr sound = held.get();
        int reported = 0;
        auto peaks = std::make_shared<PeakCache>();
        if (sound)
            *peaks = buildPeakCache(*sound, block, [&](int percent) {
                if (percent >= reported + 10) {
                    reported = percent;
                    queue([this, percent] { emit WaveAnalysisPerc(percent); });
                }
                return true;
            });
        const int rate = sound ? sound->sampleRate : 0;
        const bool analysed = sound != nullptr;
        queue([this, peaks, rate, generation, analysed] {
            // An analysis of a sound held before the last one started is of no use now.
            if (generation == m_analysisGeneration) {
                if (analysed)
                    m_analyzer.setPeaks(std::move(*peaks), rate);
                else
                    m_analyzer.clear();
            }
            emit WaveAnalysisPerc(100);
            emit WaveAnalysisDone();
        });
    });
}

void Recorder::queue(std::function<void()> emitter)
{
    QMetaObject::invokeMethod(this, std::move(emitter), Qt::QueuedConnection);
}

} // namespace orv::audio
