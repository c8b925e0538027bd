// A JACK server that goes away in the middle of a recording or a playback: the
// controls report a failure, keep what was recorded, and end with one event.
// The test runs a JACK server of its own so that it can stop it.

#include "EventLog.h"
#include "SoundFixtures.h"

#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cstdlib>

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
        QTRY_VERIFY(!log.events.filter("duration:").isEmpty());

        m_server.terminate();
        QVERIFY(m_server.waitForFinished(10000));

        QTRY_COMPARE_WITH_TIMEOUT(log.count("recording-stopped:0"), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("stopped:0"), 1, 10000);
        QCOMPARE(recorder.getLastError(), 4);
        QVERIFY(!recorder.lastError().isEmpty());
        QVERIFY(!recorder.isRecording());
        QCOMPARE(player.getPlayerStatus(0), 0);
        QCOMPARE(log.count("done:0"), 0);
        QCOMPARE(log.count("finalized"), 1);
        QVERIFY(recorder.getDuration() > 0); // what arrived before the loss is kept
    }
};

int main(int argc, char **argv)
{
    const QString jackd = QStandardPaths::findExecutable("jackd");
    if (jackd.isEmpty())
        return 77;
    // A fixed name: a server that ever ends uncleanly leaves its entry in JACK's
    // server registry, and only a later server of the same name reclaims it.
    const QString name = QStringLiteral("orvloss");
    qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    QCoreApplication app(argc, argv);
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(jackd, {"--no-realtime", "-n", name, "-d", "dummy", "-r", "48000", "-p", "1024"});
    if (!server.waitForStarted(5000))
        return 77;
    const QString wait = QStandardPaths::findExecutable("jack_wait");
    // Another run may hold the name: then our server has ended and the test is skipped.
    if (wait.isEmpty() || QProcess::execute(wait, {"-w", "-t", "10"}) != 0 || server.state() != QProcess::Running) {
        server.kill();
        server.waitForFinished();
        return 77;
    }
    DeviceLossTest test(server);
    const int result = QTest::qExec(&test, argc, argv);
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(5000);
    }
    return result;
}

#include "tst_device_loss.moc"
