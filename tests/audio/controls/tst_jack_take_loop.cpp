// Recording and playing again and again on the JACK server's device while another
// client changes the graph without pause: the program's JACK ports are registered
// once and keep their names, nothing crashes, and every take holds what was recorded.
// Their streams close only at a device change, once nothing plays; an ALSA device
// still gets a stream for each take, closed after it.

#include "EventLog.h"
#include "JackTestServer.h"
#include "SoundFixtures.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace orv::audio;

namespace {
constexpr int kCycles = 200;
constexpr int kServerRate = 48000;
constexpr int kPlayedToTheEndEvery = 10; // the other plays are stopped while they run
// A busy machine may hand over the server's periods late and then at once.
constexpr qint64 kLateDeviceMs = 250;
constexpr int kDeadlineMs = 30000;

// ALSA's default device for this process: a null device behind a file that is open
// exactly while a stream is open on it (set up in main, before PortAudio starts).
QString alsaFile;

// Waits for the event in steps far shorter than the controls' 25 ms pump, so that the
// loop's time goes to the audio and not to the waiting; false at the deadline.
template <class Condition>
bool arrives(Condition condition)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(2);
    }
    return true;
}

int openCopiesOfAlsaFile()
{
    int open = 0;
    for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open += fd.symLinkTarget() == alsaFile;
    return open;
}

QStringList portsNamed(const QString &ports, const QString &kind)
{
    return ports.split(' ').filter(kind);
}
} // namespace

class JackTakeLoopTest : public QObject {
    Q_OBJECT

private:
    Recorder m_recorder;
    PlayerBank m_player{2};
    test::EventLog m_log;
    QProcess m_churn;

    // The other client's answer to one line it is sent.
    QString ask(const char *line)
    {
        m_churn.write(line);
        const QDeadlineTimer deadline(kDeadlineMs);
        while (!m_churn.canReadLine() && !deadline.hasExpired())
            m_churn.waitForReadyRead(100);
        return QString::fromUtf8(m_churn.readLine()).trimmed();
    }
    // The names of this process's JACK ports, as the other client sees them.
    QString portNames() { return ask("ports\n"); }

    int inputNamed(const QString &name, int type)
    {
        for (int d = 0; d < m_recorder.getInputDeviceCount(); ++d)
            if (m_recorder.getInputDeviceName(d) == name && m_recorder.getInputDeviceType(d) == type)
                return d;
        return -1;
    }
    int outputNamed(const QString &name, int type)
    {
        for (int d = 0; d < m_player.getOutputDeviceCount(); ++d)
            if (m_player.getOutputDeviceName(d) == name && m_player.getOutputDeviceType(d) == type)
                return d;
        return -1;
    }

    qint64 lastDurationEvent() const
    {
        const QStringList durations = m_log.events.filter("duration:");
        return durations.isEmpty() ? -1 : durations.last().section(':', 1).toLongLong();
    }

    // Records until the recorder has shown a length, and stops; `elapsed` gets the time
    // from the start to the stop and `shown` the last length shown. Without a take,
    // `why` says which step failed, with the recorder's error and the events seen. A
    // recording the recorder ended itself (its input lost: a server starved on a busy
    // machine delivers no period for longer than the recorder's watch allows) gives the
    // take it kept (none when the input gave no sound before it was lost), and `cutShort`
    // the reason it tells the user.
    SoundPtr recordAndStop(const std::function<int()> &start, qint64 &shown, qint64 &elapsed, QString &why,
                           QString &cutShort)
    {
        m_log.clear();
        QElapsedTimer clock;
        clock.start();
        const auto failed = [&](const char *step) {
            why = QStringLiteral("%1 (error %2: %3; events %4)")
                      .arg(QLatin1String(step)).arg(m_recorder.getLastError())
                      .arg(m_recorder.lastError(), m_log.events.join(' '));
            return SoundPtr();
        };
        if (start() != 0)
            return failed("Record refused");
        const auto endedEmpty = [&] { return m_log.count("recording-stopped:0") == 1; };
        if (!arrives([&] { return (m_log.recordingStarts == 1 && lastDurationEvent() > 0) || endedEmpty(); }))
            return failed("no length shown");
        if (endedEmpty()) {
            // The input was lost before it gave any sound: nothing to keep, and the reason said.
            if (m_recorder.getLastError() != int(io::ErrorCode::DeviceLost) || !arrives([&] { return m_log.count("finalized") == 1; }))
                return failed("an empty end");
            cutShort = m_recorder.lastError();
            return {};
        }
        shown = lastDurationEvent();
        if (m_recorder.stopRecording() != 0 && m_recorder.cutShortReason().isEmpty())
            return failed("Stop refused");
        cutShort = m_recorder.cutShortReason();
        elapsed = clock.elapsed();
        if (!arrives([&] { return m_log.count("finalized") == 1; }) || m_log.count("recording-stopped:1") != 1)
            return failed("no whole stop");
        SoundPtr take = m_recorder.currentSound();
        if (!take || take->empty())
            return failed("an empty take");
        return take;
    }

    // One record/stop on the JACK device: the take holds at least what the recorder
    // showed while recording, and nothing from before its start or after its stop.
    // `cutShort` tells whether the recorder cut it short itself, keeping what it had.
    void recordAndStopOnJack(int device, int cycle, bool &cutShort)
    {
        qint64 shown = 0, elapsed = 0;
        QString why, reason;
        const SoundPtr take = recordAndStop([&] { return m_recorder.startRecordingFromAsioDevice(device, 0, 2); },
                                            shown, elapsed, why, reason);
        cutShort = !reason.isEmpty();
        QVERIFY2(take || cutShort, qPrintable(QString("cycle %1: no take: %2").arg(cycle).arg(why)));
        const qint64 takeMs = take ? take->frames() * 1000 / take->sampleRate : 0;
        if (cutShort)
            qInfo("cycle %d: cut short after %lld ms shown, %lld ms kept: %s", cycle, shown, takeMs, qPrintable(reason));
        QVERIFY2(takeMs >= shown && (cutShort || takeMs <= elapsed + kLateDeviceMs),
                 qPrintable(QString("cycle %1: a take of %2 ms, %3 ms shown, %4 ms from start to stop")
                                .arg(cycle).arg(takeMs).arg(shown).arg(elapsed)));
    }

    // One play/stop of the take, which ends with exactly one SoundDone or SoundStopped
    // (a busy machine may show the start only once the short take has been played);
    // every tenth plays to its end.
    void playAndStop(int cycle)
    {
        m_log.clear();
        QCOMPARE(m_player.loadSoundFromRecorder(0, m_recorder), 0);
        QCOMPARE(m_player.play(0), 0);
        const auto ended = [&] { return m_log.count("done:0") + m_log.count("stopped:0"); };
        if (cycle % kPlayedToTheEndEvery == 0) {
            QVERIFY(arrives([&] { return m_log.count("done:0") == 1; }));
        } else {
            QVERIFY(arrives([&] { return m_log.playerStarts == 1; }));
            QCOMPARE(m_player.stop(0), 0);
            QVERIFY(arrives([&] { return ended() == 1; }));
        }
        QCOMPARE(m_player.getPlayerStatus(0), 0);
        QCOMPARE(ended(), 1);
    }

private slots:
    void initTestCase()
    {
        m_log.watch(m_recorder);
        m_log.watch(m_player);
        m_recorder.setSampleRate(kServerRate);
        m_recorder.setChannels(1);
        m_recorder.setRecordingMode(0);
        m_churn.start(QCoreApplication::applicationDirPath() + "/jack_graph_churn",
                      {QString::fromStdString(test::testClientName())});
        QVERIFY2(m_churn.waitForStarted(kDeadlineMs), qPrintable(m_churn.errorString()));
        QVERIFY(!ask("changes\n").isEmpty()); // it answers once its ports are in the graph
    }

    void recordStopPlayStopCyclesKeepThePortsAndEveryTake()
    {
        const int input = inputNamed("system", 1);
        const int output = outputNamed("system", 1);
        QVERIFY(input >= 0 && output >= 0);
        QCOMPARE(m_player.setOutputDevice(0, output), 0);
        const qint64 changesBefore = ask("changes\n").toLongLong();
        QElapsedTimer clock;
        clock.start();
        QString ports;
        int cutShort = 0;
        bool lastCutShort = false;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            recordAndStopOnJack(input, cycle, lastCutShort);
            if (QTest::currentTestFailed())
                return;
            // A lost input takes the client's output and ports with it: the next Record
            // opens both anew, under the same names.
            if (lastCutShort) {
                ++cutShort;
                continue;
            }
            playAndStop(cycle);
            if (QTest::currentTestFailed())
                return;
            const QString now = portNames();
            if (ports.isEmpty())
                ports = now;
            QVERIFY2(now == ports, qPrintable(QString("cycle %1: ports \"%2\", first \"%3\"").arg(cycle).arg(now, ports)));
        }
        // A starved server may cut a take short now and then, never most of them, and the
        // recorder records whole takes again after it.
        QVERIFY2(cutShort <= kCycles / 10 && !lastCutShort, qPrintable(QString("%1 cut short").arg(cutShort)));
        QVERIFY2(ports.contains(":in_") && ports.contains(":out_"), qPrintable(ports));
        const qint64 changes = ask("changes\n").toLongLong() - changesBefore;
        QVERIFY2(changes >= kCycles, qPrintable(QString::number(changes)));
        qInfo("%d cycles (%d cut short) in %lld ms; %lld graph changes by the other client meanwhile; ports: %s", kCycles,
              cutShort, clock.elapsed(), changes, qPrintable(ports));
    }

    // Another JACK input chosen while a playback runs changes nothing; once it has
    // ended, the kept input closes and opens on the chosen device.
    void aDeviceChangeClosesTheKeptStreamOnlyOnceNothingPlays()
    {
        QCOMPARE(m_recorder.refreshDevices(), 0); // lists the other client as a device
        const int system = inputNamed("system", 1);
        const int other = inputNamed(QString("orvtest-churn-%1").arg(m_churn.processId()), 1);
        const int output = outputNamed("system", 1);
        QVERIFY(system >= 0 && other >= 0 && output >= 0);
        QCOMPARE(m_recorder.openInputDevice(system), 0);
        QCOMPARE(m_player.setOutputDevice(0, output), 0);
        struct : SoundSource {
            SoundPtr held = std::make_shared<const Sound>(test::toneSound(kServerRate, 1, 0, 30, 0));
            SoundPtr currentSound() const override { return held; }
        } longSound;
        m_log.clear();
        QCOMPARE(m_player.loadSoundFromRecorder(0, longSound), 0);
        QCOMPARE(m_player.play(0), 0);
        QVERIFY(arrives([&] { return m_log.playerStarts == 1; }));
        const QString playing = portNames();
        QCOMPARE(portsNamed(playing, ":in_").size(), 2); // the server's two capture channels

        QCOMPARE(m_recorder.openInputDevice(other), 0);
        QCOMPARE(portNames(), playing);
        QCOMPARE(m_player.stop(0), 0);
        QVERIFY(arrives([&] { return m_log.count("stopped:0") == 1; }));
        QCOMPARE(m_recorder.openInputDevice(other), 0);
        const QString changed = portNames();
        QCOMPARE(portsNamed(changed, ":in_").size(), 1); // the other client's one output
        for (const QString &port : portsNamed(playing, ":in_"))
            QVERIFY2(!changed.contains(port), qPrintable(changed));
        QCOMPARE(portsNamed(changed, ":out_"), portsNamed(playing, ":out_"));

        qint64 shown = 0, elapsed = 0;
        QString why, cutShort;
        const SoundPtr take = recordAndStop([&] { return m_recorder.startRecordingFromAsioDevice(other, 0, 1); },
                                            shown, elapsed, why, cutShort);
        QVERIFY2(take && cutShort.isEmpty(), qPrintable(why + cutShort));
        QCOMPARE(portNames(), changed);
    }

    // An ALSA device is opened for each take and closed after it, so that other
    // programs can use it meanwhile; the JACK streams stay as they are.
    void anAlsaDeviceIsOpenOnlyForItsTakes()
    {
        const int input = inputNamed("default", 0);
        const int output = outputNamed("default", 0);
        QVERIFY(input >= 0 && output >= 0);
        const QString jackPorts = portNames();
        QCOMPARE(openCopiesOfAlsaFile(), 0);

        m_log.clear();
        QCOMPARE(m_recorder.startRecordingFromDevice(input, 0), 0);
        QVERIFY(arrives([&] { return m_log.recordingStarts == 1; }));
        QCOMPARE(openCopiesOfAlsaFile(), 1);
        QCOMPARE(m_recorder.stopRecording(), 0);
        QVERIFY(arrives([&] { return m_log.count("finalized") == 1; }));
        QVERIFY(!m_recorder.currentSound()->empty());
        QVERIFY(arrives([] { return openCopiesOfAlsaFile() == 0; }));

        m_log.clear();
        QCOMPARE(m_player.setOutputDevice(0, output), 0);
        QCOMPARE(m_player.loadSoundFromRecorder(0, m_recorder), 0);
        QCOMPARE(m_player.play(0), 0);
        QVERIFY(arrives([&] { return m_log.count("done:0") == 1; }));
        QVERIFY(arrives([] { return openCopiesOfAlsaFile() == 0; }));
        QCOMPARE(portNames(), jackPorts);
    }

    void cleanupTestCase()
    {
        m_churn.closeWriteChannel();
        QVERIFY(m_churn.waitForFinished(kDeadlineMs));
        QCOMPARE(m_churn.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_churn.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    alsaFile = home.filePath("alsa.raw");
    QFile rc(home.filePath(".asoundrc"));
    if (!rc.open(QIODevice::WriteOnly)
        || rc.write(QString("pcm.!default { type file slave.pcm \"null\" file \"%1\" format \"raw\" }\n").arg(alsaFile).toUtf8()) < 0)
        return 1;
    rc.close();
    qputenv("HOME", home.path().toUtf8());
    orv::audio::test::requireJackOrSkip();
    QCoreApplication app(argc, argv);
    JackTakeLoopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jack_take_loop.moc"
