// The recorder and the player against the real JACK server of `make test`, wired
// into a loopback: what is played comes back as the recording.

#include "EventLog.h"
#include "QueuedSteps.h"
#include "JackTestServer.h"
#include "SoundFixtures.h"

#include "audio/codec/SoundFile.h"
#include "audio/controls/Player.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/SampleBlocks.h"
#include "audio/controls/SoundEditor.h"
#include "audio/codec/WavStream.h"
#include "audio/io/CaptureStream.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace orv::audio;

namespace {
constexpr int kServerRate = 48000;
constexpr int kServerBuffer = 1024; // frames per JACK period of the test server
// How long a wait for a device's event may last: a busy machine starts and stops the
// devices late, never this late.
constexpr int kDeadlineMs = 30000;
constexpr SampleFormat kSampleFormats[] = {SampleFormat::Pcm8, SampleFormat::Pcm16, SampleFormat::Pcm24,
                                           SampleFormat::Pcm32, SampleFormat::Float32};

// What the recorder hands on as it collects, as it comes: the frames, and a WAV in each
// sample format written piece by piece as a take's streamed draft is.
struct CapturedFrames : FrameTap {
    CapturedFrames(const QString &folder, int rate, int channels) : channels(channels)
    {
        for (SampleFormat format : kSampleFormats) {
            const QString path = folder + QStringLiteral("/streamed-%1.wav").arg(int(format));
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            auto wav = WavStream::open(fd, path.toStdString(), {rate, channels, format});
            if (wav)
                streams.push_back({path, fd, std::make_unique<WavStream>(std::move(*wav))});
        }
    }
    ~CapturedFrames() override
    {
        for (const Streamed &streamed : streams)
            ::close(streamed.fd);
    }
    void frames(const float *samples, int64_t count) override
    {
        captured.insert(captured.end(), samples, samples + count * channels);
        for (Streamed &streamed : streams)
            written = written && streamed.wav->write(samples, count).ok();
    }
    void stopped() override
    {
        for (Streamed &streamed : streams)
            written = written && streamed.wav->close().ok();
    }

    struct Streamed {
        QString path;
        int fd;
        std::unique_ptr<WavStream> wav;
    };
    int channels;
    std::vector<float> captured;
    std::vector<Streamed> streams;
    bool written = true;
};

// A WAV's data chunk, its samples as stored (a float WAV's PEAK chunk before it holds
// the time it was written).
QByteArray samplesOf(const QString &path)
{
    QFile file(path);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const qsizetype data = content.indexOf("data");
    return data < 0 ? QByteArray() : content.mid(data);
}

} // namespace

class AudioRoundTripTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<PlayerBank> m_player;
    test::EventLog m_log;
    int m_jackInput = -1;
    int m_jackOutput = -1;

    QString toneFile(const QString &name, double lead, double tone, double tail)
    {
        const QString path = m_dir.filePath(name);
        const orv::Status written = writeWavFile(path.toStdString(), test::toneSound(kServerRate, 1, lead, tone, tail), {});
        return written ? path : QString();
    }

    // Records on until another `ms` of sound has come in, as the recorder counts it.
    void recordOn(qint64 ms)
    {
        const auto recorded = [this] {
            const QStringList counts = m_log.events.filter("duration:");
            return counts.isEmpty() ? qint64(0) : counts.last().mid(int(strlen("duration:"))).toLongLong();
        };
        const qint64 from = recorded();
        QTRY_VERIFY_WITH_TIMEOUT(recorded() >= from + ms, kDeadlineMs);
    }

    // Plays player 0's sound into the running recording through the loopback and
    // stops the recording once the play is over.
    void recordThePlay()
    {
        QCOMPARE(m_player->play(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.recordingStarts == 1 && m_log.playerStarts == 1, kDeadlineMs);
        QVERIFY(test::connectLoopback() >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("done:0"), 1, kDeadlineMs);
        recordOn(300); // the last periods still travel through the loop
        QCOMPARE(m_recorder->stopRecording(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("recording-stopped:1"), 1, kDeadlineMs);
    }

private slots:
    void initTestCase()
    {
        m_recorder = std::make_unique<Recorder>();
        m_player = std::make_unique<PlayerBank>(2);
        m_log.watch(*m_recorder);
        m_log.watch(*m_player);
        m_jackInput = test::systemDevice(m_recorder->getInputDeviceCount(),
                                         [&](int d) { return m_recorder->getInputDeviceName(d); });
        m_jackOutput = test::systemDevice(m_player->getOutputDeviceCount(),
                                          [&](int d) { return m_player->getOutputDeviceName(d); });
        QVERIFY(m_jackInput >= 0);
        QVERIFY(m_jackOutput >= 0);
        QCOMPARE(m_player->setOutputDevice(0, -1), 0); // "no entry chosen" is accepted
        QCOMPARE(m_player->setOutputDevice(0, m_jackOutput), 0);
        QCOMPARE(m_player->setOutputDevice(1, m_jackOutput), 0);
    }

    void init() { m_log.clear(); }


    // A failed check must not leave a stream running into the next test.
    void cleanup()
    {
        if (m_recorder->isRecording())
            m_recorder->stopRecording();
        m_player->closeSound(0);
        m_player->closeSound(1);
        QTest::qWait(50);
    }

    void theDeviceListsShowTheJackServerAsAsioEntries()
    {
        QStringList entries;
        for (int d = 0; d < m_recorder->getInputDeviceCount(); ++d)
            entries << (m_recorder->getInputDeviceType(d) == 1 ? "[ASIO] " : "[DS] ") + m_recorder->getInputDeviceName(d);
        QVERIFY2(entries.contains("[ASIO] system"), qPrintable(entries.join(" | ")));
        QVERIFY(m_recorder->getInputDeviceType(m_jackInput) == 1);
        QVERIFY(m_recorder->asioInputDevices().getCount() >= 1);
        QCOMPARE(m_recorder->getInputChannelCount(m_jackInput), 2);
        QCOMPARE(m_recorder->getInputChannelName(m_jackInput, 1), QString("capture_2"));
        QCOMPARE(m_recorder->getInputChannelName(m_jackInput, 2), QString());
        QCOMPARE(m_recorder->openInputDevice(m_jackInput), 0);
        QCOMPARE(m_recorder->asioInputDevices().startDevice(m_jackInput), 0);
        QVERIFY(m_recorder->asioInputDevices().isStarted(m_jackInput));
        m_recorder->asioInputDevices().stopAll();
        QVERIFY(!m_recorder->asioInputDevices().isStarted(m_jackInput));

        AsioOutputDevices &outputs = m_player->asioOutputDevices();
        const int asio = outputs.getAsioIndex(m_jackOutput);
        QVERIFY(asio >= 0);
        QCOMPARE(outputs.getChannelCount(asio), 2);
        QCOMPARE(outputs.getChannelName(asio, 0), QString("playback_1"));
        outputs.setVolume(-1, 50.0); // an index that is no JACK output is ignored
        QCOMPARE(m_player->getOutputDeviceType(-1), 0);
    }

    void aRecordingHoldsWhatWasPlayedAtTheChosenFormat_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("44.1 kHz mono") << 44100 << 1;
        QTest::newRow("22 kHz stereo") << 22050 << 2;
    }

    void aRecordingHoldsWhatWasPlayedAtTheChosenFormat()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        const double toneSeconds = 1.5;
        const QString file = toneFile("tone.wav", 0.6, toneSeconds, 0.6);
        m_recorder->setSampleRate(rate);
        m_recorder->setChannels(channels);
        m_recorder->setRecordingMode(0);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        QCOMPARE(m_player->loadSoundFromFile(0, file), 0);
        QCOMPARE(m_player->play(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.recordingStarts == 1 && m_log.playerStarts == 1, kDeadlineMs);
        QVERIFY(test::connectLoopback() >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("done:0"), 1, kDeadlineMs);
        recordOn(300); // the last periods still travel through the loop
        QCOMPARE(m_recorder->stopRecording(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("recording-stopped:1"), 1, kDeadlineMs);

        const SoundPtr take = m_recorder->currentSound();
        QVERIFY(take);
        QCOMPARE(take->sampleRate, rate);
        QCOMPARE(take->channels, channels);
        const test::Span tone = test::loudSpan(*take);
        const double oneBuffer = double(kServerBuffer) * rate / kServerRate;
        QVERIFY2(qAbs(double(tone.frames()) - toneSeconds * rate) <= oneBuffer,
                 qPrintable(QString("tone of %1 frames").arg(tone.frames())));
        QVERIFY2(qAbs(tone.peak - 0.5f) < 0.05f, qPrintable(QString::number(tone.peak)));
        QVERIFY(m_log.loudestLevel > 14000); // the meters saw the tone
    }

    // A channel's volume changes only that channel: the player is heard on the
    // device's first channel pair, and a channel the device lacks is refused.
    void aChannelVolumeChangesOnlyItsOwnChannel_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("silenced");
        QTest::newRow("the played pair") << 0 << true << true;
        QTest::newRow("a pair the device lacks") << 1 << false << false;
        QTest::newRow("no channel chosen") << -1 << false << false;
    }
    void aChannelVolumeChangesOnlyItsOwnChannel()
    {
        QFETCH(int, channel);
        QFETCH(bool, accepted);
        QFETCH(bool, silenced);
        const QString file = toneFile("channel.wav", 0.05, 0.4, 0.05);
        QCOMPARE(m_player->setOutputDeviceChannelVolume(m_jackOutput, 0, 100), 0);
        QCOMPARE(m_player->setOutputDeviceChannelVolume(m_jackOutput, channel, 0) == 0, accepted);
        QCOMPARE(m_player->loadSoundFromFile(0, file), 0);
        QCOMPARE(m_player->play(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("done:0"), 1, kDeadlineMs);
        QCOMPARE(m_player->setOutputDeviceChannelVolume(m_jackOutput, 0, 100), 0);
        if (silenced)
            QCOMPARE(m_log.loudestLevel, 0);
        else
            QVERIFY2(m_log.loudestLevel > 14000, qPrintable(QString::number(m_log.loudestLevel)));
    }

    // The device of a stopped take closes in the background; a take started at once
    // waits for nothing and records what is played.
    void aTakeStartedRightAfterAStopRecordsWhatIsPlayed()
    {
        const QString file = toneFile("tone-again.wav", 0.3, 1.0, 0.3);
        m_recorder->setSampleRate(kServerRate);
        m_recorder->setChannels(1);
        m_recorder->setRecordingMode(0);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 1), 0);
        QCOMPARE(m_recorder->stopRecording(), 0);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 1), 0);
        QCOMPARE(m_player->loadSoundFromFile(0, file), 0);
        QCOMPARE(m_player->play(0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_log.recordingStarts == 1 && m_log.playerStarts == 1, kDeadlineMs);
        QVERIFY(test::connectLoopback() >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("done:0"), 1, kDeadlineMs);
        recordOn(300); // the last periods still travel through the loop
        QCOMPARE(m_recorder->stopRecording(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("recording-stopped:1"), 2, kDeadlineMs);
        const test::Span tone = test::loudSpan(*m_recorder->currentSound());
        QVERIFY2(qAbs(tone.frames() - kServerRate) <= kServerBuffer, qPrintable(QString::number(tone.frames())));
    }

    // The take is kept in blocks while it runs: the sound it becomes, and the take saved
    // from it in each sample format, are what was captured, byte for byte, across many
    // blocks and through the rate conversion.
    void theTakeIsWhatWasCapturedInEverySampleFormat()
    {
        const int rate = 44100, channels = 2;
        m_recorder->setSampleRate(rate);
        m_recorder->setChannels(channels);
        m_recorder->setRecordingMode(0);
        auto captured = std::make_shared<CapturedFrames>(m_dir.path(), rate, channels);
        QCOMPARE(int(captured->streams.size()), int(std::size(kSampleFormats)));
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        m_recorder->tapRecording(captured);
        QCOMPARE(m_player->loadSoundFromFile(0, toneFile("blocks.wav", 0.2, 7.0, 0.2)), 0);
        recordThePlay();
        if (QTest::currentTestFailed())
            return;

        // Its length is known at the Stop; its samples are told of once they are together.
        const int64_t capturedFrames = int64_t(captured->captured.size()) / channels;
        QCOMPARE(m_recorder->heldSound().frames(), capturedFrames);
        QCOMPARE(m_recorder->getDuration(), capturedFrames * 1000 / rate);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("finalized"), 1, kDeadlineMs);
        const SoundPtr take = m_recorder->currentSound();
        QVERIFY(take->samples.size() > 2 * SampleBlocks::kDefaultBlockSamples); // several blocks
        QVERIFY(test::loudSpan(*take).frames() > rate); // the tone came through
        QVERIFY(take->samples == captured->captured);
        QVERIFY(captured->written);
        // The editor and a player take the very take over, and it plays to its end.
        SoundEditor editor;
        QCOMPARE(editor.loadSoundFromRecorder(*m_recorder), 0);
        QVERIFY(editor.currentSound()->samples == captured->captured);
        QCOMPARE(m_player->loadSoundFromRecorder(1, *m_recorder), 0);
        QCOMPARE(m_player->play(1), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("done:1"), 1, kDeadlineMs);
        QCOMPARE(m_log.count("stopped:1"), 0);
        for (const CapturedFrames::Streamed &streamed : captured->streams) {
            const QString saved = streamed.path + QStringLiteral(".take.wav");
            const SampleFormat format = kSampleFormats[&streamed - captured->streams.data()];
            QVERIFY(writeWavFile(saved.toStdString(), *take, {0, 0, format}).ok());
            const QByteArray samples = samplesOf(saved);
            QVERIFY2(samples.size() >= 8 + qsizetype(take->samples.size()), qPrintable(saved)); // a byte a sample at least
            QVERIFY2(samples == samplesOf(streamed.path), qPrintable(saved));
        }
    }

    // The ring a capture fills is made once: the next Record finds it ready.
    void aSecondRecordReusesTheCaptureRing()
    {
        m_recorder->setSampleRate(kServerRate);
        m_recorder->setChannels(2);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.recordingStarts, 1, kDeadlineMs);
        const uint64_t made = io::CaptureStream::ringsMade();
        QVERIFY(made >= 1);
        QCOMPARE(m_recorder->stopRecording(), 0);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.recordingStarts, 2, kDeadlineMs);
        QCOMPARE(io::CaptureStream::ringsMade(), made);
        QCOMPARE(m_recorder->stopRecording(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("recording-stopped:1"), 2, kDeadlineMs);
    }

    void aFasterTempoShortensThePlayAndKeepsThePitch()
    {
        m_recorder->setSampleRate(kServerRate);
        m_recorder->setChannels(1);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        QCOMPARE(m_player->loadSoundFromFile(0, toneFile("tempo.wav", 0.6, 2.0, 0.6)), 0);
        QCOMPARE(m_player->setTempo(0, 100.0f), 0);
        recordThePlay();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_player->setTempo(0, 0.0f), 0);

        const Sound &take = *m_recorder->currentSound();
        const test::Span tone = test::loudSpan(take);
        const double seconds = double(tone.frames()) / kServerRate;
        QVERIFY2(qAbs(seconds - 1.0) < 0.1, qPrintable(QString::number(seconds))); // twice as fast
        const double hz = test::frequencyIn(take, tone);
        QVERIFY2(qAbs(hz - 1000.0) < 30.0, qPrintable(QString::number(hz))); // same pitch
    }

    void playingAFileEndsWithExactlyOneSoundDone()
    {
        QCOMPARE(m_player->loadSoundFromFile(0, toneFile("short.wav", 0, 0.5, 0)), 0);
        QCOMPARE(m_player->play(0), 0);
        QCOMPARE(m_log.count("playing:0"), 0); // events come after the call has returned
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("playing:0"), 1, kDeadlineMs);
        QCOMPARE(m_player->getPlayerStatus(0), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("done:0"), 1, kDeadlineMs);
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(m_log.count("done:0"), 1);
        QCOMPARE(m_log.count("stopped:0"), 0);
        QCOMPARE(m_player->getPlayerStatus(0), 0);
        QVERIFY(m_log.levelEvents > 0);

        m_log.clear();
        QVERIFY(m_player->play(1) != 0); // player 1 holds nothing
        QVERIFY(orv::test::waitForQueuedSteps());
        QVERIFY(m_log.events.isEmpty());
    }

    void stoppingDuringPlayEndsWithExactlyOneSoundStopped()
    {
        QCOMPARE(m_player->loadSoundFromFile(0, toneFile("long.wav", 0, 1.5, 0)), 0);
        QCOMPARE(m_player->setTempo(0, 50.0f), 0);
        QCOMPARE(m_player->play(0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("playing:0"), 1, kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->getPosition(0) > 100, kDeadlineMs);
        QCOMPARE(m_player->pause(0), 0);
        QCOMPARE(m_player->getPlayerStatus(0), 2);
        // Seeking while paused moves by the step and stays paused, with no event. A period
        // already under way when pausing still plays out, before or during the seek.
        const qint64 paused = m_player->getPosition(0);
        QCOMPARE(m_player->setSeekStep(0, 400), 0);
        QCOMPARE(m_player->fastForward(0), 0);
        const qint64 onePeriodMs = kServerBuffer * 1000 / kServerRate + 1;
        const qint64 moved = m_player->getPosition(0) - paused;
        QVERIFY2(moved >= 400 - 1 && moved <= 400 + onePeriodMs,
                 qPrintable(QString("%1 then %2").arg(paused).arg(m_player->getPosition(0))));
        QCOMPARE(m_player->getPlayerStatus(0), 2);
        QCOMPARE(m_player->setSeekStep(0, 10000), 0);
        QCOMPARE(m_player->fastRewind(0), 0);
        QCOMPARE(m_player->getPosition(0), qint64(0));
        QCOMPARE(m_player->resume(0), 0);
        QCOMPARE(m_player->stop(0), 0);
        QCOMPARE(m_log.count("stopped:0"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("stopped:0"), 1, kDeadlineMs);
        QCOMPARE(m_log.lastLevels, QString("0,0"));
        // The player has let its device go, and nothing it queued is left to come.
        QCOMPARE(m_player->getPlayerStatus(0), 0);
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(m_log.count("stopped:0"), 1);
        QCOMPARE(m_log.count("done:0"), 0);
        QCOMPARE(m_player->getPosition(0), qint64(0));
        QCOMPARE(m_player->setTempo(0, 0.0f), 0);
    }

    void recorderEventsFollowTheStopInOrder()
    {
        m_recorder->setChannels(1);
        QCOMPARE(m_recorder->startRecordingFromDevice(m_jackInput, 1), 0);
        QVERIFY(m_log.events.isEmpty());
        QCOMPARE(m_recorder->getSelectedInputChannel(m_jackInput), 1);
        QVERIFY(m_recorder->startRecordingFromDevice(m_jackInput, 0) != 0); // one at a time
        QTRY_VERIFY_WITH_TIMEOUT(m_log.count("duration:0") + m_log.events.filter("duration:").size() > 0, kDeadlineMs);
        QCOMPARE(m_recorder->stopRecording(), 0);
        QVERIFY(m_log.events.filter("recording-stopped").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("finalized"), 1, kDeadlineMs);
        const QStringList closing = m_log.events.mid(m_log.events.size() - 3);
        QCOMPARE(closing, QStringList({"duration:" + QString::number(m_recorder->getDuration()), "recording-stopped:1", "finalized"}));
        QCOMPARE(m_log.lastLevels, QString("0,0"));
    }

    void exportWhileRecordingStopsAndFinalisesFirst()
    {
        m_recorder->setSampleRate(44100);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_log.events.filter("duration:").isEmpty(), kDeadlineMs);
        const QString target = m_dir.filePath("take.wav");
        QCOMPARE(m_recorder->exportToFile(0, 0, target), 0);
        QVERIFY(!m_recorder->isRecording());
        const orv::Result<Sound> written = readSoundFile(target.toStdString());
        QVERIFY(written.ok());
        QVERIFY(m_recorder->getDuration() > 0);
        QVERIFY(qAbs(written->durationMs() - m_recorder->getDuration()) <= 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("exported:1"), 1, kDeadlineMs);
        const int stopped = int(m_log.events.indexOf("recording-stopped:1"));
        QVERIFY(stopped >= 0);
        QVERIFY(stopped < m_log.events.indexOf("finalized"));
        QVERIFY(m_log.events.indexOf("finalized") < m_log.events.indexOf("exported:1"));
    }

    void anAppendedRecordingExtendsTheTake()
    {
        const qint64 before = m_recorder->getDuration();
        QVERIFY(before > 0);
        m_recorder->setRecordingMode(1);
        QCOMPARE(m_recorder->startRecordingFromAsioDevice(m_jackInput, 0, 2), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_log.events.filter("duration:").isEmpty(), kDeadlineMs);
        QCOMPARE(m_recorder->stopRecording(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_log.count("recording-stopped:1"), 1, kDeadlineMs);
        QVERIFY(m_recorder->getDuration() > before);
        m_recorder->setRecordingMode(0);
    }

    void cleanupTestCase()
    {
        m_player.reset();
        m_recorder.reset();
    }
};

int main(int argc, char **argv)
{
    orv::audio::test::requireJackOrSkip();
    QCoreApplication app(argc, argv);
    AudioRoundTripTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio_roundtrip.moc"
