#pragma once
// PortAudio for the whole process: initialised once, re-initialised on request so
// that a JACK server started later is seen, and the device list it offers. Every
// PortAudio call of the process runs on the audio system's one thread.

#include "audio/io/AudioThread.h"
#include "audio/io/DeviceInfo.h"
#include "audio/io/JackProbe.h"
#include "audio/io/StreamState.h"
#include "base/Result.h"

#include <atomic>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace orv::audio::io {

class DeviceStream;
class DeviceStreams;
struct StreamSpec;

// The device streams seen lost so far, and what the user reads about the last one.
struct DeviceLoss {
    int count = 0;
    QString reason;
};

// Virtual ALSA devices report dozens of channels; only the first few are offered.
constexpr int kMaxListedOtherChannels = 8;

// Channel names the user picks from: JACK's own port style, numbered from 1.
std::string inputChannelName(const DeviceInfo &device, int channel);
std::string outputChannelName(const DeviceInfo &device, int channel);
int listedInputChannels(const DeviceInfo &device);
int listedOutputChannels(const DeviceInfo &device);

// Why nothing can open while the JACK server the program joins does not answer: its
// name and what to do, in the user's words.
QString serverGoneReason();

class AudioSystem {
public:
    static AudioSystem &instance();

    // The JACK client name of this process; takes effect at the next initialisation.
    void setJackClientName(const std::string &name);

    Status ensureInitialized();
    // Forgets the device list and asks PortAudio again, after closing the streams kept
    // open on JACK devices; refused while recording or playing.
    Status refresh();

    // Every device, JACK devices first, each group in PortAudio's order.
    std::vector<DeviceInfo> devices();
    std::vector<DeviceInfo> inputDevices();
    std::vector<DeviceInfo> outputDevices();
    // PortAudio's default output, or -1 when there is none.
    int defaultOutputPaIndex();

    // The rate a stream on this device runs at: JACK only runs at the server's rate;
    // other devices run at the wanted rate when they accept it.
    double streamRate(const DeviceInfo &device, bool input, int channels, double wanted);

    // True when a JACK server answers: PortAudio holds a client of it, or (without one)
    // a client of this process can join it now.
    bool jackServerAnswers();

    // Counts refreshes, so that lists taken earlier know they are stale.
    int generation();

    // Lost device streams as the audio thread's watch sees them (the server's shutdown,
    // a stream ended by itself, or no period for a while), kept streams too while
    // nothing records or plays.
    DeviceLoss lastLoss();
    // Before a recording or a playback: when a kept stream was lost, closes the kept
    // streams and starts PortAudio anew, so that a new JACK client (of the same name, with
    // the same port names) joins the server; nothing when none was lost. Refused while
    // something records or plays, and while the JACK server does not answer: the device
    // lists then stay as they were until it does (or until a refresh).
    Status reopen();
    // Why a stream's opening failed when the JACK server went away during it (PortAudio's
    // client was orphaned: JackReleases.h); nothing otherwise. reopen() then starts
    // PortAudio anew.
    std::optional<QString> lostInOpening();

    // The thread every PortAudio call runs on.
    AudioThread &thread() { return m_thread; }

    // Ends the audio system for the rest of the run, as the process ends: streams on JACK
    // devices (the kept ones, and any of a take's own) are neither stopped nor closed, and
    // PortAudio is left to the process's end, so that nothing waits for the JACK server's
    // answers; captures and playbacks open then (or let go meanwhile) stop reaching their
    // owners; other devices' streams are closed. The thread ends, or is left after a few
    // seconds; work handed over later is refused.
    void shutDown();

    // Keeps a stream open and running on a JACK device from now on, so that recording and
    // playing on it register no JACK port (see DeviceStreams); the stream kept before in
    // that direction closes, unless something records or plays. Nothing for other devices.
    Status keepDevice(const DeviceInfo &device, Direction direction);
    // The same, handed to the audio thread without waiting: for a device the user picks.
    void keepDeviceSoon(const DeviceInfo &device, Direction direction);

    // On the audio thread: attaches the stream to a device stream for spec (see
    // DeviceStreams); an attached stream is listed so that a refresh never pulls
    // PortAudio from under it, and so that it is marked lost when its device is.
    Status attachStream(const std::shared_ptr<StreamState> &stream, const StreamSpec &spec);
    // On the audio thread: detaches the stream, and closes its device stream unless
    // another take may use it. One whose server went away cannot be stopped or closed
    // (PortAudio would wait for it forever): it is left open, and the audio system can
    // then no longer be refreshed in this run. Once the audio system is ending, a JACK
    // device stream is left open (see shutDown).
    void closeStream(const std::shared_ptr<StreamState> &stream);

private:
    // Made once and never destroyed: a stream let go late in the exit (another
    // thread, a longer-lived object) still finds the thread, which refuses it.
    AudioSystem();
    ~AudioSystem() = delete;
    Status initializeLocked();
    // Closes the kept streams (forgetting lost ones, leaving a dead JACK client) and ends PortAudio.
    Status endLocked();
    void terminateLocked();
    bool holdsJackClient();
    // Asks the probe helper; the reason why not when no server answers or it cannot run.
    Status jackAnswersWithoutPortAudio();
    // Keeps why no server answered, for every opening until one does; returns it.
    Status serverGone(Status why);
    void watchStreams();
    void reportLoss(DeviceStream &device);

    std::mutex m_mutex;
    std::atomic<bool> m_initialized{false};
    int m_defaultOutput = -1;
    int m_generation = 0;
    std::string m_jackClientName = "Orvane";
    std::vector<DeviceInfo> m_devices;
    // Why not, once PortAudio was ended by reopen() while no JACK server answered.
    std::optional<Status> m_serverGone;
    JackProbe m_probe = JackProbe::besideProgram();
    std::mutex m_lossMutex;
    DeviceLoss m_loss;
    std::vector<std::shared_ptr<StreamState>> m_streams; // attached ones, audio thread only
    std::unique_ptr<DeviceStreams> m_deviceStreams;     // audio thread only
    AudioThread m_thread{[this] { watchStreams(); }}; // last: gone before what its tasks use
};

} // namespace orv::audio::io
