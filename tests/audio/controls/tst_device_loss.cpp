// A JACK server that goes away in the middle of a recording or a playback: the
// controls report a failure, keep what was recorded, and end with one event.
// The test runs a JACK server of its own so that it can stop it.

#include "EventLog.h"
#include "EventDeadline.h"
#include "SoundFixtures.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace orv::audio;

class DeviceLossTest : public QObject {
    Q_OBJECT

public:
    explicit DeviceLossTest(QProcess &server) : m_server(server) {}

private:
    QProcess &m_server;

    static int jackDevice(int count, const std::function<int(int)> &type)
    {
        for (int d = 0; d < count; ++d)
            if (type(d) == 1)
                return d;
        return -1;
    }

private slots:
    void aServerThatStopsEndsRecordingAndPlaybackWithAFailure()
    {
        Recorder recorder;
        PlayerBank player(2);
        test::EventLog log;
        log.watch(recorder);
        log.watch(player);
        const int input = jackDevice(recorder.getInputDeviceCount(), [&](int d) { return recorder.getInputDeviceType(d); });
        const int output = jackDevice(player.getOutputDeviceCount(), [&](int d) { return player.getOutputDeviceType(d); });
        QVERIFY(input >= 0 && output >= 0);

        const auto sound = std::make_shared<const Sound>(test::toneSound(48000, 1, 0, 30, 0));
        struct : SoundSource {
            SoundPtr held;
            SoundPtr currentSound() const override { return held; }
        } source;
        source.held = sound;
        QCOMPARE(player.setOutputDevice(0, output), 0);
        QCOMPARE(player.loadSoundFromRecorder(0, source), 0);
        QCOMPARE(player.play(0), 0);
        QCOMPARE(recorder.startRecordingFromAsioDevice(input, 0, 2), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!log.events.filter("duration:").isEmpty(), orv::test::kEventDeadlineMs);

        m_server.terminate();
        QVERIFY(m_server.waitForFinished(10000));

        QTRY_COMPARE_WITH_TIMEOUT(log.count("recording-stopped:0"), 1, orv::test::kEventDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("stopped:0"), 1, orv::test::kEventDeadlineMs);
        QCOMPARE(recorder.getLastError(), 4);
        QVERIFY(!recorder.lastError().isEmpty());
        QVERIFY(!recorder.isRecording());
        QCOMPARE(player.getPlayerStatus(0), 0);
        QCOMPARE(log.count("done:0"), 0);
        QCOMPARE(log.count("finalized"), 1);
        QVERIFY(recorder.getDuration() > 0); // what arrived before the loss is kept
    }
};

// Starts a JACK server named `name` and waits until it answers; false (the server
// stopped, its output printed) when it does not.
static bool startServer(QProcess &server, const QString &jackd, const QString &name)
{
    qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(jackd, {"--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "1024"});
    if (!server.waitForStarted(5000))
        return false;
    const QString wait = QStandardPaths::findExecutable("jack_wait");
    if (!wait.isEmpty() && QProcess::execute(wait, {"-w", "-t", "10"}) == 0 && server.state() == QProcess::Running)
        return true;
    server.kill();
    server.waitForFinished();
    std::fprintf(stderr, "The JACK server %s did not start:\n%s\n", qPrintable(name), server.readAll().constData());
    return false;
}

int main(int argc, char **argv)
{
    const QString jackd = QStandardPaths::findExecutable("jackd");
    if (jackd.isEmpty()) {
        std::fprintf(stderr, "jackd is not installed: skipped.\n");
        return 77;
    }
    // A name of this checkout's own, after the server tools/with-jack.sh names for it, so
    // runs from other checkouts never meet this one. A server that ends uncleanly leaves
    // its entry in JACK's machine-wide server list, and only a later server of the same
    // name reclaims it: so the name is the same from run to run, and only when a run
    // from the same checkout holds it does this one take a name with its process id.
    const QByteArray own = qgetenv("JACK_DEFAULT_SERVER");
    const QString name = (own.isEmpty() ? QStringLiteral("orvloss-%1").arg(::getuid()) : QString::fromUtf8(own)) + "-loss";
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    QCoreApplication app(argc, argv);
    QProcess server;
    if (!startServer(server, jackd, name)
        && !startServer(server, jackd, name + "-" + QString::number(QCoreApplication::applicationPid())))
        return 1;
    DeviceLossTest test(server);
    const int result = QTest::qExec(&test, argc, argv);
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(5000);
    }
    return result;
}

#include "tst_device_loss.moc"
