#include "audio/io/AudioSystem.h"

#include "audio/io/DeviceStreams.h"
#include "audio/io/JackProbe.h"
#include "audio/io/JackReleases.h"

#include <QCoreApplication>

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <pa_jack.h>
#include <portaudio.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>

namespace orv::audio::io {

namespace {

// How long the process's end waits for the audio thread to finish what was handed to it.
constexpr std::chrono::milliseconds kEndPatience{3000};

// Without a sound card, every initialisation prints dozens of lines of ALSA and
// JACK diagnostics on stderr; none of them is useful to the user.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}
void quietJack(const char *) {}

void silenceLibraryChatter()
{
    snd_lib_error_set_handler(quietAlsa);
    jack_set_error_function(quietJack);
    jack_set_info_function(quietJack);
}

std::vector<DeviceInfo> enumerateDevices()
{
    std::vector<DeviceInfo> jack, other;
    const int count = Pa_GetDeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
        const PaHostApiInfo *api = info ? Pa_GetHostApiInfo(info->hostApi) : nullptr;
        if (!info || !api)
            continue;
        DeviceInfo device;
        device.paIndex = i;
        device.name = info->name ? info->name : "";
        device.type = api->type == paJACK ? DeviceType::Jack : DeviceType::Other;
        device.inputChannels = info->maxInputChannels;
        device.outputChannels = info->maxOutputChannels;
        device.defaultRate = info->defaultSampleRate;
        (device.type == DeviceType::Jack ? jack : other).push_back(device);
    }
    jack.insert(jack.end(), other.begin(), other.end());
    return jack;
}

// The server the program's JACK client joins, as the user started it.
QString jackServerName()
{
    const char *name = std::getenv("JACK_DEFAULT_SERVER");
    return QString::fromUtf8(name && *name ? name : "default");
}


QString serverStoppedReason()
{
    return QStringLiteral("The JACK server \"%1\" stopped. Start it again: the program connects to it again at "
                          "the next Record or Play.")
        .arg(jackServerName());
}

QString lossReason(DeviceStream &device)
{
    const StreamSpec &spec = device.spec();
    const QString what = QStringLiteral("%1 \"%2\"")
                             .arg(spec.direction == Direction::Input ? QStringLiteral("input") : QStringLiteral("output"),
                                  QString::fromStdString(spec.device.name));
    if (!device.isJack())
        return QStringLiteral("The %1 stopped delivering sound: it was disconnected or another program took it. "
                              "Connect it again, then restart the program to use the sound devices again.")
            .arg(what);
    if (device.lossCause() == LossCause::Ended)
        return serverStoppedReason();
    return QStringLiteral("The JACK server \"%1\" stopped delivering sound on the %2: it dropped the program's "
                          "client or is overloaded. The program connects to it again at the next Record or Play; "
                          "if that fails, restart the JACK server.")
        .arg(jackServerName(), what);
}

// Once its server has gone, PortAudio's JACK client can no longer be closed: libjack
// refuses, and PortAudio, built with its checks on, ends the whole process on that
// refusal while it ends. So before PortAudio ends, its JACK part's own ending is taken
// out: the dead client and its memory are left as they are, and a new PortAudio start
// makes a new client. PortAudio's record of a host API begins with its first device's
// index, the info Pa_GetHostApiInfo gives, the device list and that ending; the device
// list must be the one PortAudio gives, or nothing is changed. False when nothing could be.
bool leaveDeadJackClient()
{
    const PaHostApiIndex api = Pa_HostApiTypeIdToHostApiIndex(paJACK);
    if (api < 0)
        return true;
    struct HostApiRecord {
        unsigned long firstDevice;
        PaHostApiInfo info;
        const PaDeviceInfo **devices;
        void (*terminate)(void *);
    };
    auto *info = const_cast<PaHostApiInfo *>(Pa_GetHostApiInfo(api));
    if (!info || info->deviceCount < 1)
        return false;
    auto *record = reinterpret_cast<HostApiRecord *>(reinterpret_cast<char *>(info) - offsetof(HostApiRecord, info));
    if (record->devices[0] != Pa_GetDeviceInfo(Pa_HostApiDeviceIndexToDeviceIndex(api, 0)))
        return false;
    record->terminate = [](void *) {};
    return true;
}

std::string numberedName(const char *stem, int channel, int count)
{
    if (channel < 0 || channel >= count)
        return {};
    return stem + std::to_string(channel + 1);
}

} // namespace

QString serverGoneReason()
{
    return QStringLiteral("The JACK server \"%1\" is not running. Start it, then try again: the program connects "
                          "to it by itself.")
        .arg(jackServerName());
}

std::string inputChannelName(const DeviceInfo &device, int channel)
{
    const char *stem = device.type == DeviceType::Jack ? "capture_" : "Input ";
    return numberedName(stem, channel, listedInputChannels(device));
}

std::string outputChannelName(const DeviceInfo &device, int channel)
{
    const char *stem = device.type == DeviceType::Jack ? "playback_" : "Output ";
    return numberedName(stem, channel, listedOutputChannels(device));
}

int listedInputChannels(const DeviceInfo &device)
{
    return device.type == DeviceType::Jack ? device.inputChannels
                                           : std::min(device.inputChannels, kMaxListedOtherChannels);
}

int listedOutputChannels(const DeviceInfo &device)
{
    return device.type == DeviceType::Jack ? device.outputChannels
                                           : std::min(device.outputChannels, kMaxListedOtherChannels);
}

AudioSystem &AudioSystem::instance()
{
    static AudioSystem *const system = [] {
        // Ended with the application object, before the libraries' own statics begin to
        // go; without one, where a static would be destroyed. Never destroyed itself,
        // so that a stream let go later still finds the thread, which refuses it.
        qAddPostRoutine([] { AudioSystem::instance().shutDown(); });
        return new AudioSystem;
    }();
    static const struct EndAtExit {
        ~EndAtExit() { system->shutDown(); }
    } endAtExit;
    return *system;
}

AudioSystem::AudioSystem() : m_deviceStreams(std::make_unique<DeviceStreams>()) {}

void AudioSystem::shutDown()
{
    // The process is ending: the JACK server drops this client when the process's
    // connection to it closes. Leaving the graph by hand would ask the server to answer
    // within its time-out, and PortAudio ends the whole process (an assertion) when a
    // busy server does not, or waits minutes for a stream to stop. So JACK device streams
    // are left running and stay in memory for any callback still to come; the captures
    // and playbacks only detach from them, which asks the server nothing. Other devices'
    // streams are closed as ever. A closing posted earlier may itself wait for a server
    // that does not answer: the process ends without waiting that long.
    m_thread.stop([this] {
        const auto open = m_streams;
        for (const auto &stream : open)
            closeStream(stream);
    }, kEndPatience);
}

void AudioSystem::setJackClientName(const std::string &name)
{
    std::lock_guard lock(m_mutex);
    m_jackClientName = name;
}

Status AudioSystem::ensureInitialized()
{
    if (m_initialized.load())
        return {};
    if (m_thread.ending())
        return fail("The audio system has ended.");
    return m_thread.call([this] {
        std::lock_guard lock(m_mutex);
        if (m_serverGone)
            return *m_serverGone;
        return m_initialized.load() ? Status{} : initializeLocked();
    });
}

Status AudioSystem::reopen()
{
    if (m_thread.ending())
        return fail("The audio system has ended.");
    // On the audio thread, after the closing of the recording or playback that saw the loss.
    return m_thread.call([this]() -> Status {
        std::lock_guard lock(m_mutex);
        if (!m_serverGone && !m_deviceStreams->keptLost() && !jackPortsOrphaned())
            return {};
        if (!m_streams.empty())
            return fail("The sound devices cannot be opened again while something records or plays: stop it first.");
        if (Status ended = endLocked(); !ended)
            return ended;
        // PortAudio's client of the server has ended before the server is asked.
        if (Status answers = jackAnswersWithoutPortAudio(); !answers)
            return serverGone(answers);
        m_serverGone.reset();
        Status started = initializeLocked();
        // A server that went away as PortAudio joined it, or just before: PortAudio holds
        // no client of it now (started without its JACK part, or not at all).
        const bool joined = std::any_of(m_devices.begin(), m_devices.end(),
                                        [](const DeviceInfo &d) { return d.type == DeviceType::Jack; });
        if (started && joined)
            return started;
        if (Status answers = jackAnswersWithoutPortAudio(); !answers) {
            terminateLocked();
            return serverGone(answers);
        }
        return started;
    });
}

Status AudioSystem::serverGone(Status why)
{
    m_serverGone = why;
    return why;
}

std::optional<QString> AudioSystem::lostInOpening()
{
    if (!jackPortsOrphaned())
        return std::nullopt;
    return serverStoppedReason();
}

Status AudioSystem::refresh()
{
    if (m_thread.ending())
        return fail("The audio system has ended.");
    // On the audio thread, so that streams whose closing was posted earlier are closed.
    return m_thread.call([this]() -> Status {
        std::lock_guard lock(m_mutex);
        if (!m_streams.empty())
            return fail("The device list cannot be refreshed while recording or playing.");
        if (Status ended = endLocked(); !ended)
            return ended;
        m_serverGone.reset();
        return initializeLocked();
    });
}

Status AudioSystem::endLocked()
{
    // A server gone under a kept stream, or under a stream that was opening or closing.
    const bool clientDead = m_deviceStreams->serverLeft() || jackPortsOrphaned();
    if (!m_deviceStreams->closeKept() || (clientDead && !leaveDeadJackClient()))
        return fail("An audio device was lost while in use; restart the program to use the devices again.");
    terminateLocked();
    clearJackPortsOrphaned();
    return {};
}

Status AudioSystem::initializeLocked()
{
    assert(m_thread.isCurrent());
    silenceLibraryChatter();
    PaJack_SetClientName(m_jackClientName.c_str());
    const PaError error = Pa_Initialize();
    if (error != paNoError)
        return fail(QStringLiteral("The audio system could not be started: ") + QString::fromUtf8(Pa_GetErrorText(error)));
    m_initialized.store(true);
    m_devices = enumerateDevices();
    const PaDeviceIndex output = Pa_GetDefaultOutputDevice();
    m_defaultOutput = output == paNoDevice ? -1 : output;
    ++m_generation;
    return {};
}

void AudioSystem::terminateLocked()
{
    assert(m_thread.isCurrent());
    if (m_initialized.load())
        Pa_Terminate();
    m_deviceStreams->releaseForgotten(); // PortAudio's JACK client, and so their callbacks, ended
    m_initialized.store(false);
    m_devices.clear();
    m_defaultOutput = -1;
}

std::vector<DeviceInfo> AudioSystem::devices()
{
    if (!ensureInitialized())
        return {};
    std::lock_guard lock(m_mutex);
    return m_devices;
}

std::vector<DeviceInfo> AudioSystem::inputDevices()
{
    std::vector<DeviceInfo> result;
    for (const DeviceInfo &device : devices())
        if (device.inputChannels > 0)
            result.push_back(device);
    return result;
}

std::vector<DeviceInfo> AudioSystem::outputDevices()
{
    std::vector<DeviceInfo> result;
    for (const DeviceInfo &device : devices())
        if (device.outputChannels > 0)
            result.push_back(device);
    return result;
}

int AudioSystem::defaultOutputPaIndex()
{
    if (!ensureInitialized())
        return -1;
    std::lock_guard lock(m_mutex);
    return m_defaultOutput;
}

double AudioSystem::streamRate(const DeviceInfo &device, bool input, int channels, double wanted)
{
    if (device.type == DeviceType::Jack || wanted <= 0)
        return device.defaultRate;
    const Direction direction = input ? Direction::Input : Direction::Output;
    return m_thread.call([&] {
        return DeviceStream::supports(device, direction, channels, wanted) ? wanted : device.defaultRate;
    });
}

bool AudioSystem::jackServerAnswers()
{
    // While PortAudio holds a client of the server, a second client of this process coming
    // or going races libjack's own threads (they share the process's table of client
    // semaphores: seen as crashes in a libjack thread). That client is the answer: the
    // server took it, and a server gone since makes new streams refuse with PortAudio's
    // reason. Only without it is the server asked (by the probe helper's client, in a
    // process of its own), on the audio thread, so that no initialisation opens
    // PortAudio's meanwhile.
    if (holdsJackClient())
        return true;
    return m_thread.call([this] { return holdsJackClient() || jackAnswersWithoutPortAudio().ok(); });
}

Status AudioSystem::jackAnswersWithoutPortAudio()
{
    assert(m_thread.isCurrent());
    Result<JackAnswer> answer = m_probe.ask();
    if (!answer)
        return answer.error();
    if (*answer != JackAnswer::Answers)
        return fail(serverGoneReason());
    return {};
}

bool AudioSystem::holdsJackClient()
{
    std::lock_guard lock(m_mutex);
    return m_initialized.load() &&
           std::any_of(m_devices.begin(), m_devices.end(), [](const DeviceInfo &d) { return d.type == DeviceType::Jack; });
}

int AudioSystem::generation()
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

Status AudioSystem::keepDevice(const DeviceInfo &device, Direction direction)
{
    if (device.type != DeviceType::Jack)
        return {};
    // A device picked after a loss opens on a new start of PortAudio.
    if (Status reopened = reopen(); !reopened)
        return reopened;
    if (Status ready = ensureInitialized(); !ready)
        return ready;
    return m_thread.call([&]() -> Status {
        if (m_thread.ending())
            return fail("The audio system has ended.");
        return m_deviceStreams->keep(device, direction, m_streams.empty());
    });
}

void AudioSystem::keepDeviceSoon(const DeviceInfo &device, Direction direction)
{
    if (device.type == DeviceType::Jack)
        m_thread.post([this, device, direction] { static_cast<void>(keepDevice(device, direction)); });
}

Status AudioSystem::attachStream(const std::shared_ptr<StreamState> &stream, const StreamSpec &spec)
{
    assert(m_thread.isCurrent());
    auto opened = m_deviceStreams->streamFor(spec, m_streams.empty());
    if (!opened)
        return opened.error();
    const std::shared_ptr<DeviceStream> &device = opened.value();
    stream->running.store(true);
    Status attached = device->attach(*stream) ? device->start() : fail("The device already serves too many recordings and playbacks.");
    if (!attached) {
        stream->running.store(false);
        device->detach(*stream);
        m_deviceStreams->letGo(device, false);
        return attached;
    }
    stream->device = device;
    m_streams.push_back(stream);
    return {};
}

void AudioSystem::closeStream(const std::shared_ptr<StreamState> &stream)
{
    assert(m_thread.isCurrent());
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
    const std::shared_ptr<DeviceStream> device = std::move(stream->device);
    stream->running.store(false);
    if (!device)
        return;
    device->detach(*stream);
    m_deviceStreams->letGo(device, m_thread.ending());
}

DeviceLoss AudioSystem::lastLoss()
{
    std::lock_guard lock(m_lossMutex);
    return m_loss;
}

void AudioSystem::reportLoss(DeviceStream &device)
{
    const QString reason = lossReason(device);
    std::lock_guard lock(m_lossMutex);
    ++m_loss.count;
    m_loss.reason = reason;
}

void AudioSystem::watchStreams()
{
    assert(m_thread.isCurrent());
    const auto now = std::chrono::steady_clock::now();
    m_deviceStreams->watchKept(now, [this](DeviceStream &lost) { reportLoss(lost); });
    for (const auto &stream : m_streams) {
        if (stream->device->watch(now))
            reportLoss(*stream->device);
        if (stream->running.load() && !stream->inactive.load() && stream->device->lost()) {
            stream->loss = lossReason(*stream->device);
            stream->inactive.store(true);
        }
    }
}

} // namespace orv::audio::io
