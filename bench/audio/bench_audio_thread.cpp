// Where the user waits on the audio devices, against the real JACK server (run it
// through tools/with-jack.sh):
// - stop-to-saved of a take: stop pressed until the take is saved as the program saves
//   it (draft written and flushed, the earlier take backed up, the draft renamed over
//   the take's name, the Duration stored in a real settings database: take::saveTake).
//   Its peer is the least any recorder must do to keep the same take: write it as a
//   WAV and flush it to disk (stop_to_plain_write_ms), timed the same way.
// - the longest time the UI thread could not turn its event loop while a recording
//   (from just before the start call to the take saved) and a playback (from just
//   before the play call to its end) ran, with how much of that time the thread itself
//   was working. Beside it, peer_thread_gap_ms: the longest gap of an idle thread of
//   the same process that wakes every 2 ms. It does no work, so it shows what the
//   machine's load alone costs a waiting thread; the UI thread's gap beyond it is the
//   program's own doing.
// - a long recording (BM_RecordingAtLength, 30 s, 10 min and 60 min of sound): the
//   UI thread's own work (its thread clock) at the Record call and at its busiest turn
//   while the take records and at the Stop, the process's peak memory from the Record
//   to the take placed and its samples put together in one piece, beside the take's
//   samples, and Record back (the Stop until the take is
//   placed through the take save, its streamed draft told of every frame, and the next
//   Record accepted). The idle thread beside it shows what the machine costs alone.
//   The length counts samples as at 44.1 kHz mono; ORV_BENCH_RECORDING_RATE records at
//   another rate (run_long_recording.sh records at a dummy server's 192 kHz, so an
//   hour's samples come in under 14 minutes, each turn of the UI thread collecting
//   4.4 times what it would at 44.1 kHz).
//   Each turn's work is taken twice: by the thread's CPU clock (busiest_ui_turn_work_ms,
//   ui_turn_work_p999_ms) and by a sampler of the thread's work (SampledWork:
//   busiest_ui_turn_sampled_ms, ui_turn_sampled_p999_ms). On a virtual machine whose
//   host stalls the guest's processors unannounced, the CPU clock counts the stall as
//   work (a turn of 100 ms "work" with no sample in it, the idle thread's gap as long);
//   the sampler does not. ORV_BENCH_TRACE_TURNS=1 prints each turn over 3 ms of either.
// - record start (BM_RecordStart): Record pressed until the recording runs
//   (RecordingStarted), the UI thread's own work over that time and at its busiest
//   turn, over several starts, and the capture rings the starts made.
// - an append at Stop (BM_AppendStopOnAHeldTake, onto a held take of 10 minutes): the
//   UI thread's own work from the Stop call until RecordingStopped is handled, Record
//   back (the Stop until the next Record is accepted) and the Stop until the merged
//   take is together (RecordingFinalizationDone), which a worker does.
// run_audio_thread.sh runs it several times idle and beside a parallel build.
// ORV_BENCH_TAKE_SECONDS sets the take's length (30 by default).

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/io/AudioSystem.h"
#include "audio/io/CaptureStream.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeSave.h"
#include "recorder/core/TakeStream.h"
#include "shell/core/SettingsDb.h"

#include "BenchSupport.h"
#include "SampledWork.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace orv::audio;

namespace {

constexpr int kRecordingRate = 44100; // the take's rate differs from the server's 48000
constexpr int kProbeMs = 2;

int takeSeconds()
{
    const char *value = std::getenv("ORV_BENCH_TAKE_SECONDS");
    return value && std::atoi(value) > 0 ? std::atoi(value) : 30;
}

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Pages the thread touched for the first time so far: each costs a fault, which on a
// virtual machine can cost many times the work that touched it.
long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// How many turns did at most each amount of work, in steps of 50 us up to 200 ms: a
// fixed size however long the recording runs, so the probe itself grows nothing.
class WorkHistogram {
public:
    void clear()
    {
        m_counts.fill(0);
        m_max = 0;
        m_total = 0;
    }
    void add(qint64 ns)
    {
        ++m_counts[std::min<size_t>(size_t(ns / kStepNs), kSteps - 1)];
        m_max = std::max(m_max, ns);
        ++m_total;
    }
    double maxMs() const { return double(m_max) / 1e6; }
    // The work that `share` of the turns do not exceed, to the step above.
    double atMs(double share) const
    {
        const uint64_t wanted = uint64_t(std::ceil(share * double(m_total)));
        uint64_t seen = 0;
        for (size_t i = 0; i < kSteps; ++i)
            if ((seen += m_counts[i]) >= wanted)
                return std::min(double(i + 1) * kStepNs / 1e6, maxMs());
        return maxMs();
    }

private:
    static constexpr qint64 kStepNs = 50000;
    static constexpr size_t kSteps = 4000;
    std::array<uint64_t, kSteps> m_counts{};
    qint64 m_max = 0;
    uint64_t m_total = 0;
};

// The longest stretch between two turns of the UI thread's event loop while it runs,
// and how much of it the thread spent working (the rest it waited for a processor).
// Each turn's work is taken by the thread's CPU clock and by its sampler; the recent
// turns wait in a ring of fixed size for samples that reach the sampler late.
class GapProbe {
public:
    GapProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kProbeMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_sampleTimes.reserve(65536);
    }
    void start()
    {
        m_longest = m_longestBusy = 0;
        m_overFrame = 0;
        m_work.clear();
        m_sampledWork.clear();
        m_busiestFaults = 0;
        m_recent = m_first = 0;
        m_sampleTimes.clear();
        m_sampled.takeTimes(m_sampleTimes);
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_lastFaults = threadPageFaults();
        m_lastEnd = monotonicNs();
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
        while (m_first < m_recent)
            settle(m_ring[m_first++ % kRing]);
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    double longestBusyMs() const { return double(m_longestBusy) / 1e6; }
    // The most the thread itself worked between two turns of its event loop.
    double busiestTurnMs() const { return m_work.maxMs(); }
    int gapsOverAFrame() const { return m_overFrame; }
    // The work of the turn that `share` of all turns do not exceed (0.999: one in a thousand does).
    double turnWorkAtMs(double share) const { return m_work.atMs(share); }
    long busiestTurnFaults() const { return m_busiestFaults; }
    // The same as the thread's sampler saw it (SampledWork): blind to the host's stalls;
    // -1 where the system has no sampler.
    double busiestSampledTurnMs() const { return m_sampled.available() ? m_sampledWork.maxMs() : -1; }
    double sampledTurnAtMs(double share) const { return m_sampled.available() ? m_sampledWork.atMs(share) : -1; }

private:
    static constexpr size_t kRing = 4096; // eight seconds of turns
    struct Turn {
        qint64 startsAt = 0; // CLOCK_MONOTONIC
        qint64 endsAt = 0;
        qint64 wall = 0;
        qint64 work = 0;
        qint64 sampled = 0;
        long faults = 0;
    };
    // Each sample stands for the work just before its time: it belongs to the turn its time falls in.
    void countSamples()
    {
        m_sampleTimes.clear();
        m_sampled.takeTimes(m_sampleTimes);
        for (const int64_t time : m_sampleTimes)
            for (size_t i = m_recent; i > m_first; --i) {
                Turn &turn = m_ring[(i - 1) % kRing];
                if (time > turn.startsAt && time <= turn.endsAt) {
                    turn.sampled += orv::bench::SampledWork::kPeriodNs;
                    break;
                }
                if (time > turn.endsAt)
                    break;
            }
    }
    void settle(const Turn &turn)
    {
        m_work.add(turn.work);
        m_sampledWork.add(turn.sampled);
        if (turn.work >= qint64(m_work.maxMs() * 1e6))
            m_busiestFaults = turn.faults;
        if (std::getenv("ORV_BENCH_TRACE_TURNS") && std::max(turn.work, turn.sampled) > 3000000)
            std::fprintf(stderr, "TURN t=%.3f work=%.2f sampled=%.2f wall=%.2f faults=%ld\n", double(turn.endsAt) / 1e9,
                         double(turn.work) / 1e6, double(turn.sampled) / 1e6, double(turn.wall) / 1e6, turn.faults);
    }
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        const long faults = threadPageFaults();
        const qint64 end = monotonicNs();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestBusy = cpu - m_lastCpu;
        }
        if (m_recent - m_first == kRing)
            settle(m_ring[m_first++ % kRing]);
        m_ring[m_recent++ % kRing] = Turn{m_lastEnd, end, now - m_last, cpu - m_lastCpu, 0, faults - m_lastFaults};
        countSamples();
        m_overFrame += now - m_last > 16000000;
        m_last = now;
        m_lastCpu = cpu;
        m_lastFaults = faults;
        m_lastEnd = end;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_lastEnd = 0;
    qint64 m_longest = 0;
    qint64 m_longestBusy = 0;
    long m_lastFaults = 0;
    long m_busiestFaults = 0;
    std::array<Turn, kRing> m_ring{};
    size_t m_first = 0;  // the oldest turn not settled yet
    size_t m_recent = 0; // one past the newest
    WorkHistogram m_work;
    WorkHistogram m_sampledWork;
    orv::bench::SampledWork m_sampled;
    std::vector<int64_t> m_sampleTimes;
    int m_overFrame = 0;
};

// The peer: a thread of the same process that does nothing but wake every kProbeMs.
// Its longest gap is the time the machine itself kept a waiting thread from running;
// the UI thread's gap beyond it is the program's own doing.
class PeerProbe {
public:
    void start()
    {
        m_stop.store(false);
        m_longest.store(0);
        m_thread = std::thread([this] {
            auto last = std::chrono::steady_clock::now();
            while (!m_stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kProbeMs));
                const auto now = std::chrono::steady_clock::now();
                const qint64 gap = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
                if (gap > m_longest.load())
                    m_longest.store(gap);
                last = now;
            }
        });
    }
    ~PeerProbe()
    {
        if (m_thread.joinable())
            stopMs();
    }
    double stopMs()
    {
        m_stop.store(true);
        m_thread.join();
        return double(m_longest.load()) / 1e6;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_longest{0};
};

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Turns the event loop until done() holds or the time is up.
template <class Done>
bool runUntil(Done done, int timeoutMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start(1);
    loop.exec();
    return done();
}

template <class Control>
int systemDevice(const Control &control, int count)
{
    for (int d = 0; d < count; ++d)
        if (control.getInputDeviceName(d) == QLatin1String("system"))
            return d;
    return -1;
}

// Sets the recorder to record mono at `rate`; the JACK server's device, or -1 with
// the benchmark told why.
int monoSystemInput(Recorder &recorder, int rate, benchmark::State &state)
{
    recorder.setSampleRate(rate);
    recorder.setChannels(1);
    const int device = systemDevice(recorder, recorder.getInputDeviceCount());
    if (device < 0)
        state.SkipWithError("No JACK server: run through tools/with-jack.sh.");
    return device;
}

// A project folder with an earlier take of the line "Line" and a settings database
// whose Script table holds the line.
struct Project {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("project"));
    QString dbPath = dir.filePath(QStringLiteral("Orvane.mdb"));
    Project()
    {
        QDir().mkpath(folder);
        for (const QString &failed : {orv::bench::makeSettingsDb(dbPath),
                                      orv::bench::execSql(dbPath, QStringLiteral("INSERT INTO Script (Sort, FileName, "
                                                                                 "Content) VALUES (1, 'Line', 'text')"))})
            if (!failed.isEmpty())
                qFatal("%s", qPrintable(failed));
        const Sound earlier{kRecordingRate, 1, std::vector<float>(kRecordingRate / 5, 0.25f)};
        if (const orv::Status written = writeWavFile(folder.toStdString() + "/Line.wav", earlier, {}); !written)
            qFatal("%s", qPrintable(written.reason()));
    }
};

// The peer of the save: the same sound written as a WAV and flushed to disk, nothing more.
bool plainWrite(const QString &path, const Sound &sound)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = writeWavDescriptor(fd, path.toStdString(), sound, {}).ok() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

// Records a take, then stops and saves it as the recorder page does: once the
// recording has stopped, its sound is saved as the line's take through the take save.
void BM_RecordStopAndSave(benchmark::State &state)
{
    double stopToSaved = 0, stopToPlain = 0, stopCall = 0, startCall = 0, longestGap = 0, busy = 0, peerGap = 0;
    int overFrame = 0;
    for (auto _ : state) {
        Project project;
        orv::shell::SettingsDb db(project.dbPath);
        orv::take::ScriptDurations durations(db);
        Recorder recorder;
        const int device = monoSystemInput(recorder, kRecordingRate, state);
        if (device < 0)
            return;
        QElapsedTimer clock;
        qint64 stoppedAt = -1, savedAt = -1, plainDoneAt = -1;
        QString failure;
        QObject::connect(&recorder, &Recorder::RecordingStopped, [&](int) {
            stoppedAt = clock.nsecsElapsed();
            const SoundPtr sound = recorder.currentSound();
            auto saved = orv::take::saveTake({project.folder, QStringLiteral("Line"), false, sound, {}}, durations);
            if (!saved) {
                failure = saved.reason();
                return;
            }
            savedAt = clock.nsecsElapsed();
            // The peer, after the save so as not to disturb it; timed as if it had come first.
            if (!plainWrite(project.dir.filePath(QStringLiteral("plain.wav")), *sound))
                failure = QStringLiteral("The plain write failed.");
            plainDoneAt = stoppedAt + (clock.nsecsElapsed() - savedAt);
        });
        GapProbe probe;
        PeerProbe peer;
        peer.start();
        probe.start();
        clock.start();
        if (recorder.startRecordingFromDevice(device, 0) != 0) {
            state.SkipWithError(qPrintable(recorder.lastError()));
            return;
        }
        const qint64 started = clock.nsecsElapsed();
        runFor(takeSeconds() * 1000);
        const qint64 stopPressed = clock.nsecsElapsed();
        recorder.stopRecording();
        const qint64 stopReturned = clock.nsecsElapsed();
        if (!runUntil([&] { return plainDoneAt >= 0 || !failure.isEmpty(); }, 10000) || !failure.isEmpty()) {
            state.SkipWithError(failure.isEmpty() ? "The take was not saved." : qPrintable(failure));
            return;
        }
        probe.stop();
        peerGap = peer.stopMs();
        longestGap = probe.longestMs();
        busy = probe.longestBusyMs();
        overFrame = probe.gapsOverAFrame();
        startCall = std::max(startCall, ms(started));
        stopCall = std::max(stopCall, ms(stopReturned - stopPressed));
        stopToSaved = std::max(stopToSaved, ms(savedAt - stopPressed));
        stopToPlain = std::max(stopToPlain, ms(plainDoneAt - stopPressed));
    }
    state.counters["stop_to_saved_ms"] = stopToSaved;
    state.counters["stop_to_plain_write_ms"] = stopToPlain;
    state.counters["stop_call_ms"] = stopCall;
    state.counters["start_call_ms"] = startCall;
    state.counters["longest_ui_gap_ms"] = longestGap;
    state.counters["of_it_working_ms"] = busy;
    state.counters["gaps_over_16ms"] = overFrame;
    state.counters["peer_thread_gap_ms"] = peerGap;
}

// Plays a take of the recording rate to its end on the server, which runs at another
// rate, so the rate conversion runs as well.
void BM_PlayToTheEnd(benchmark::State &state)
{
    QTemporaryDir dir;
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = kRecordingRate;
    sound->channels = 1;
    sound->samples.resize(size_t(takeSeconds()) * kRecordingRate);
    for (size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = 0.3f * float(std::sin(2.0 * M_PI * 440.0 * double(i) / kRecordingRate));
    struct Holder : SoundSource {
        SoundPtr sound;
        SoundPtr currentSound() const override { return sound; }
    } holder;
    holder.sound = sound;

    double longestGap = 0, playCall = 0, busy = 0, peerGap = 0;
    int overFrame = 0;
    for (auto _ : state) {
        PlayerBank players(1);
        int device = -1;
        for (int d = 0; d < players.getOutputDeviceCount(); ++d)
            if (players.getOutputDeviceName(d) == QLatin1String("system"))
                device = d;
        if (device < 0) {
            state.SkipWithError("No JACK server: run through tools/with-jack.sh.");
            return;
        }
        players.setOutputDevice(0, device);
        players.loadSoundFromRecorder(0, holder);
        bool done = false;
        QObject::connect(&players, &PlayerBank::SoundDone, [&](int) { done = true; });
        GapProbe probe;
        PeerProbe peer;
        peer.start();
        probe.start();
        QElapsedTimer clock;
        clock.start();
        if (players.play(0) != 0) {
            state.SkipWithError(qPrintable(players.lastError()));
            return;
        }
        playCall = std::max(playCall, ms(clock.nsecsElapsed()));
        if (!runUntil([&] { return done; }, takeSeconds() * 1000 + 10000)) {
            state.SkipWithError("The playback did not reach its end.");
            return;
        }
        probe.stop();
        peerGap = peer.stopMs();
        longestGap = probe.longestMs();
        busy = probe.longestBusyMs();
        overFrame = probe.gapsOverAFrame();
    }
    state.counters["play_call_ms"] = playCall;
    state.counters["longest_ui_gap_ms"] = longestGap;
    state.counters["of_it_working_ms"] = busy;
    state.counters["gaps_over_16ms"] = overFrame;
    state.counters["peer_thread_gap_ms"] = peerGap;
}

// The process's resident memory (VmRSS) or its peak since the last reset (VmHWM), in MB.
double residentMb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) / 1024.0; // kB
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Records a take of state.range(0) seconds of sound into the line's take as the
// recorder page does (its frames streamed to the draft beside the take), stops it,
// saves it in the background and records again once it is placed.
void BM_RecordingAtLength(benchmark::State &state)
{
    const char *rateSetting = std::getenv("ORV_BENCH_RECORDING_RATE");
    const int rate = rateSetting && std::atoi(rateSetting) > 0 ? std::atoi(rateSetting) : kRecordingRate;
    // The recorded length, in ms at the recording's rate, that holds the samples of
    // state.range(0) seconds at 44.1 kHz.
    const qint64 lengthMs = state.range(0) * 1000 * kRecordingRate / rate;
    double startWork = 0, busiest = 0, turnP999 = 0, peerGap = 0, stopWork = 0, recordBack = 0, peakMb = 0, samplesMb = 0;
    long busiestFaults = 0;
    double busiestSampled = -1, sampledP999 = -1;
    for (auto _ : state) {
        Project project;
        orv::shell::SettingsDb db(project.dbPath);
        orv::take::ScriptDurations durations(db);
        Recorder recorder;
        const int device = monoSystemInput(recorder, rate, state);
        if (device < 0)
            return;
        qint64 recordedMs = 0;
        QObject::connect(&recorder, &Recorder::RecordingDuration, [&](qint64 ms) { recordedMs = ms; });
        const WavSpec spec{rate, 1, SampleFormat::Pcm16};
        auto stream = orv::take::TakeStream::start(project.folder + QStringLiteral("/Line.wav"), spec);
        const double baseline = residentMb("VmRSS:");
        resetPeakMemory();
        GapProbe probe;
        PeerProbe peer;
        peer.start();
        probe.start();

        qint64 work = threadCpuNs();
        if (recorder.startRecordingFromDevice(device, 0) != 0) {
            state.SkipWithError(qPrintable(recorder.lastError()));
            return;
        }
        recorder.tapRecording(stream);
        startWork = std::max(startWork, ms(threadCpuNs() - work));
        if (!runUntil([&] { return recordedMs >= lengthMs; }, int(lengthMs) * 2 + 30000)) {
            state.SkipWithError(qPrintable(QStringLiteral("The recording reached %1 of %2 ms.").arg(recordedMs).arg(lengthMs)));
            return;
        }
        probe.stop();
        peerGap = peer.stopMs();
        busiest = std::max(busiest, probe.busiestTurnMs());
        turnP999 = std::max(turnP999, probe.turnWorkAtMs(0.999));
        busiestFaults = probe.busiestTurnFaults();
        busiestSampled = std::max(busiestSampled, probe.busiestSampledTurnMs());
        sampledP999 = std::max(sampledP999, probe.sampledTurnAtMs(0.999));

        QElapsedTimer clock;
        clock.start();
        work = threadCpuNs();
        recorder.stopRecording();
        // As the take session takes it: its length at once, its samples when ready.
        const orv::audio::PendingSound sound = recorder.heldSound();
        stopWork = std::max(stopWork, ms(threadCpuNs() - work));
        const orv::take::SaveRequest request{project.folder, QStringLiteral("Line"), false, sound, spec, {}, stream};
        auto saving = std::async(std::launch::async, [&] { return orv::take::saveTake(request, durations); });
        if (!runUntil([&] { return saving.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 120000)) {
            state.SkipWithError("The take was not placed.");
            return;
        }
        if (auto saved = saving.get(); !saved) {
            state.SkipWithError(qPrintable(saved.reason()));
            return;
        }
        if (recorder.startRecordingFromDevice(device, 0) != 0) {
            state.SkipWithError(qPrintable(recorder.lastError()));
            return;
        }
        recordBack = std::max(recordBack, ms(clock.nsecsElapsed()));
        // The peak counts the take's samples put together in one piece too.
        if (!runUntil([&] { return sound.ready(); }, 120000)) {
            state.SkipWithError("The take's samples were not put together.");
            return;
        }
        peakMb = std::max(peakMb, residentMb("VmHWM:") - baseline);
        samplesMb = double(sound.get()->samples.size()) * sizeof(float) / (1024.0 * 1024.0);
        recorder.stopRecording();
        runFor(200);
    }
    state.counters["start_call_work_ms"] = startWork;
    state.counters["busiest_ui_turn_work_ms"] = busiest;
    state.counters["ui_turn_work_p999_ms"] = turnP999;
    state.counters["busiest_turn_page_faults"] = double(busiestFaults);
    state.counters["busiest_ui_turn_sampled_ms"] = busiestSampled;
    state.counters["ui_turn_sampled_p999_ms"] = sampledP999;
    state.counters["peer_thread_gap_ms"] = peerGap;
    state.counters["stop_call_work_ms"] = stopWork;
    state.counters["record_back_ms"] = recordBack;
    state.counters["peak_over_baseline_MB"] = peakMb;
    state.counters["samples_MB"] = samplesMb;
    state.counters["memory_per_sample_byte"] = samplesMb > 0 ? peakMb / samplesMb : 0;
}

// A short append onto a held take of state.range(0) minutes, stopped: what the UI
// thread does itself at the Stop and how soon Record is back, beside the merge.
void BM_AppendStopOnAHeldTake(benchmark::State &state)
{
    const size_t heldFrames = size_t(state.range(0)) * 60 * kRecordingRate;
    double stopWork = 0, recordBack = 0, together = 0;
    for (auto _ : state) {
        Recorder recorder;
        const int device = monoSystemInput(recorder, kRecordingRate, state);
        if (device < 0)
            return;
        struct : SoundSource {
            SoundPtr held;
            SoundPtr currentSound() const override { return held; }
        } source;
        source.held = std::make_shared<const Sound>(Sound{kRecordingRate, 1, std::vector<float>(heldFrames, 0.25f)});
        recorder.loadSoundFromEditor(source);
        source.held.reset();
        const qint64 heldMs = recorder.getDuration();
        qint64 totalMs = 0;
        bool stopped = false;
        QObject::connect(&recorder, &Recorder::RecordingDuration, [&](qint64 ms) { totalMs = ms; });
        QObject::connect(&recorder, &Recorder::RecordingStopped, [&] { stopped = true; });
        runFor(200); // the load's own event
        recorder.setRecordingMode(1);
        if (recorder.startRecordingFromDevice(device, 0) != 0) {
            state.SkipWithError(qPrintable(recorder.lastError()));
            return;
        }
        if (!runUntil([&] { return totalMs >= heldMs + 1000; }, 60000)) {
            state.SkipWithError("The append did not record.");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        const qint64 cpu = threadCpuNs();
        recorder.stopRecording();
        const PendingSound merged = recorder.heldSound();
        if (!runUntil([&] { return stopped; }, 120000)) {
            state.SkipWithError("The append did not stop.");
            return;
        }
        stopWork = std::max(stopWork, ms(threadCpuNs() - cpu));
        recorder.setRecordingMode(0);
        if (recorder.startRecordingFromDevice(device, 0) != 0) {
            state.SkipWithError(qPrintable(recorder.lastError()));
            return;
        }
        recordBack = std::max(recordBack, ms(clock.nsecsElapsed()));
        if (!runUntil([&] { return merged.ready(); }, 120000)) {
            state.SkipWithError("The merged take was not put together.");
            return;
        }
        together = std::max(together, ms(clock.nsecsElapsed()));
        recorder.stopRecording();
        runFor(200);
    }
    state.counters["stop_call_ui_work_ms"] = stopWork;
    state.counters["record_back_ms"] = recordBack;
    state.counters["stop_to_together_ms"] = together;
}

// Record pressed until the recording runs, as often as a user records a script's
// lines: the UI thread's own work from the Record call to RecordingStarted, and at its
// busiest turn in between, the worst of kStarts starts; and how many capture rings
// those starts made (the ring is made once and kept).
void BM_RecordStart(benchmark::State &state)
{
    constexpr int kStarts = 20;
    double work = 0, wall = 0, busiest = 0, busiestSampled = -1, peerGap = 0;
    uint64_t rings = 0;
    for (auto _ : state) {
        Recorder recorder;
        const int device = monoSystemInput(recorder, kRecordingRate, state);
        if (device < 0)
            return;
        bool started = false, finished = false;
        QObject::connect(&recorder, &Recorder::RecordingStarted, [&] { started = true; });
        QObject::connect(&recorder, &Recorder::RecordingFinalizationDone, [&] { finished = true; });
        const uint64_t ringsBefore = io::CaptureStream::ringsMade();
        PeerProbe peer;
        peer.start();
        for (int i = 0; i < kStarts; ++i) {
            started = finished = false;
            GapProbe probe;
            probe.start();
            QElapsedTimer clock;
            clock.start();
            const qint64 cpu = threadCpuNs();
            if (recorder.startRecordingFromDevice(device, 0) != 0) {
                state.SkipWithError(qPrintable(recorder.lastError()));
                return;
            }
            if (!runUntil([&] { return started; }, 30000)) {
                state.SkipWithError("The recording did not start.");
                return;
            }
            work = std::max(work, ms(threadCpuNs() - cpu));
            wall = std::max(wall, ms(clock.nsecsElapsed()));
            probe.stop();
            busiest = std::max(busiest, probe.busiestTurnMs());
            busiestSampled = std::max(busiestSampled, probe.busiestSampledTurnMs());
            runFor(100);
            recorder.stopRecording();
            if (!runUntil([&] { return finished; }, 30000)) {
                state.SkipWithError("The recording did not stop.");
                return;
            }
        }
        peerGap = peer.stopMs();
        rings = io::CaptureStream::ringsMade() - ringsBefore;
    }
    state.counters["record_to_running_work_ms"] = work;
    state.counters["record_to_running_ms"] = wall;
    state.counters["busiest_ui_turn_work_ms"] = busiest;
    state.counters["busiest_ui_turn_sampled_ms"] = busiestSampled;
    state.counters["peer_thread_gap_ms"] = peerGap;
    state.counters["rings_made"] = double(rings);
}

BENCHMARK(BM_RecordStopAndSave)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PlayToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecordStart)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AppendStopOnAHeldTake)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecordingAtLength)->Arg(30)->Arg(600)->Arg(3600)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    io::AudioSystem::instance().setJackClientName("orvbench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
