// A JACK server that goes away in the middle of a recording or a playback: the
// controls report it in words naming the server, the recording ends as at a Stop with
// what it held, the playback ends with a failure, each with one event; once the server
// is back the next recording records again. The test runs a JACK server of its own so
// that it can stop it.

#include "EventLog.h"
#include "EventDeadline.h"
#include "HeldAssembly.h"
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

bool startServer(QProcess &server, const QString &jackd, const QString &name);

class DeviceLossTest : public QObject {
    Q_OBJECT

public:
    DeviceLossTest(QProcess &server, QString jackd, QString name) : m_server(server), m_jackd(jackd), m_name(name) {}

private:
    QProcess &m_server;
    QString m_jackd;
    QString m_name;

    static int jackDevice(int count, const std::function<int(int)> &type)
    {
        for (int d = 0; d < count; ++d)
            if (type(d) == 1)
                return d;
        return -1;
    }

private slots:
    void aServerThatStopsEndsRecordingAndPlaybackWithAFailure_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("SIGKILL") << true;
    }

    void aServerThatStopsEndsRecordingAndPlaybackWithAFailure()
    {
        QFETCH(bool, killed);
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

        // The take is put together on a worker, as after a Stop: held here, the window
        // hears of the end and turns on meanwhile.
        auto hold = std::make_unique<orv::test::HeldAssembly>();
        killed ? m_server.kill() : m_server.terminate();
        QVERIFY(m_server.waitForFinished(10000));

        // What arrived before the loss is the recording, ended as at a Stop.
        QTRY_COMPARE_WITH_TIMEOUT(log.count("recording-stopped:1"), 1, 30000);
        QVERIFY(hold->turnsWhileHeld());
        QVERIFY(!recorder.heldSound().ready());
        QCOMPARE(log.count("finalized"), 0);
        hold.reset();
        QTRY_COMPARE_WITH_TIMEOUT(log.count("stopped:0"), 1, 30000);
        QCOMPARE(recorder.getLastError(), 4);
        QVERIFY2(recorder.lastError().contains(QStringLiteral("JACK server \"%1\" stopped").arg(m_name)),
                 qPrintable(recorder.lastError()));
        QCOMPARE(recorder.cutShortReason(), recorder.lastError());
        QVERIFY(player.lastError().contains(m_name));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(player.getPlayerStatus(0), 0);
        QCOMPARE(log.count("done:0"), 0);
        // Told in the order of a Stop: the length, the end, then the samples once together.
        QTRY_COMPARE_WITH_TIMEOUT(log.count("finalized"), 1, orv::test::kEventDeadlineMs);
        const qsizetype stoppedAt = log.events.indexOf("recording-stopped:1");
        QCOMPARE(log.events.at(stoppedAt - 1), QStringLiteral("duration:%1").arg(recorder.getDuration()));
        QVERIFY(log.events.indexOf("finalized") > stoppedAt);
        QVERIFY(recorder.getDuration() > 0);
        QCOMPARE(recorder.cutShortAtMs(), recorder.getDuration());

        // While the server is away, a recording is refused in words saying so.
        QVERIFY(recorder.startRecordingFromAsioDevice(input, 0, 2) != 0);
        QVERIFY2(recorder.lastError().contains(QStringLiteral("\"%1\" is not running").arg(m_name)), qPrintable(recorder.lastError()));

        // Back again: the next recording records, without anything else done.
        QVERIFY(startServer(m_server, m_jackd, m_name));
        QCOMPARE(recorder.startRecordingFromAsioDevice(input, 0, 2), 0);
        qint64 recorded = 0;
        connect(&recorder, &Recorder::RecordingDuration, this, [&](qint64 ms) { recorded = ms; });
        QTRY_VERIFY_WITH_TIMEOUT(recorded >= 1500, 30000);
        QCOMPARE(recorder.stopRecording(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("recording-stopped:1"), 2, 30000);
        QVERIFY(recorder.getDuration() >= 1500);
        QVERIFY(recorder.cutShortReason().isEmpty());
        // And so does the next playback.
        const int starts = log.playerStarts;
        QCOMPARE(player.play(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(log.playerStarts > starts, 30000);
        QCOMPARE(player.stop(0), 0);
    }
};

// Starts a JACK server named `name` and waits until it answers; false (the server
// stopped, its output printed) when it does not.
bool startServer(QProcess &server, const QString &jackd, const QString &name)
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
    DeviceLossTest test(server, jackd, QString::fromUtf8(qgetenv("JACK_DEFAULT_SERVER")));
    const int result = QTest::qExec(&test, argc, argv);
    if (server.state() != QProcess::NotRunning) {
        server.terminate();
        server.waitForFinished(5000);
    }
    return result;
}

#include "tst_device_loss.moc"
