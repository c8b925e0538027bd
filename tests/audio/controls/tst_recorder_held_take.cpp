// A take put together after its Stop, with its worker held: the recorder returns to the
// event loop at once, tells the take's length before its samples are there, merges an
// append, insert or overwrite and analyses the waveform on workers, and once released
// holds exactly the merged samples and their peaks. Against the real JACK server.

#include "EventDeadline.h"
#include "EventLog.h"
#include "HeldAssembly.h"
#include "JackTestServer.h"
#include "SoundFixtures.h"

#include "audio/codec/SoundFile.h"
#include "audio/controls/Recorder.h"
#include "audio/controls/RecorderTake.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orv::audio;

namespace {

constexpr int kDeadlineMs = orv::test::kEventDeadlineMs;

// What the recorder kept, frame for frame.
struct Kept : FrameTap {
    void frames(const float *samples, int64_t count) override { captured.insert(captured.end(), samples, samples + count); }
    void stopped() override {}
    std::vector<float> captured; // mono
};

bool samePeaks(const PeakCache &a, const PeakCache &b)
{
    return a.channels == b.channels && a.framesPerBlock == b.framesPerBlock && a.frames == b.frames &&
           a.minima == b.minima && a.maxima == b.maxima;
}

} // namespace

class RecorderHeldTakeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_input = -1;

    // Loads a tone of `rate` into the recorder as its held sound.
    static Sound loadTone(Recorder &recorder, test::EventLog &log, const QString &path, int rate)
    {
        const Sound tone = test::toneSound(rate, 1, 0.1, 0.8, 0.1);
        if (!writeWavFile(path.toStdString(), tone, {}).ok() || recorder.loadSoundFromFile(path) != 0)
            return {};
        const int finalized = log.count("finalized");
        if (!QTest::qWaitFor([&] { return log.count("finalized") > finalized; }, kDeadlineMs))
            return {};
        return *recorder.currentSound();
    }

    // Records until the recorder counted `ms` more; what it kept goes to `kept`.
    void recordFor(Recorder &recorder, test::EventLog &log, const std::shared_ptr<Kept> &kept, qint64 ms)
    {
        const int durations = int(log.events.filter("duration:").size());
        QCOMPARE(recorder.startRecordingFromDevice(m_input, 0), 0);
        recorder.tapRecording(kept);
        QTRY_VERIFY_WITH_TIMEOUT(log.events.filter("duration:").size() >= durations + ms / 100 + 1, kDeadlineMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Recorder recorder;
        m_input = test::systemDevice(recorder.getInputDeviceCount(), [&](int d) { return recorder.getInputDeviceName(d); });
        QVERIFY(m_input >= 0);
    }

    void aStopJoinsTheTakeOnAWorker_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("heldRate");
        QTest::addColumn<qint64>("positionMs");
        QTest::newRow("append") << 1 << 48000 << qint64(0);
        QTest::newRow("insert") << 3 << 48000 << qint64(500);
        QTest::newRow("overwrite") << 4 << 48000 << qint64(300);
        QTest::newRow("append to another rate") << 1 << 44100 << qint64(0);
        QTest::newRow("new") << 0 << 48000 << qint64(0);
    }

    void aStopJoinsTheTakeOnAWorker()
    {
        QFETCH(int, mode);
        QFETCH(int, heldRate);
        QFETCH(qint64, positionMs);
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        const Sound held = loadTone(recorder, log, m_dir.filePath("held.wav"), heldRate);
        QVERIFY(!held.empty());
        recorder.setSampleRate(48000);
        recorder.setChannels(1);
        recorder.setRecordingMode(mode);
        recorder.setInsertPosition(positionMs);
        recorder.setOverwritePosition(positionMs);
        auto kept = std::make_shared<Kept>();
        recordFor(recorder, log, kept, 300);
        int64_t told = 0;
        {
            orv::test::HeldAssembly hold;
            QCOMPARE(recorder.stopRecording(), 0);
            QVERIFY(hold.turnsWhileHeld());
            QCOMPARE(log.count("recording-stopped:1"), 1);
            QCOMPARE(log.count("finalized"), 1); // the load's only
            // The length is told at once; the samples are not together yet.
            QVERIFY(!recorder.heldSound().ready());
            told = recorder.heldSound().frames();
            QCOMPARE(recorder.getDuration(), told * 1000 / recorder.heldSound().sampleRate());
            // The analysis waits for them on its worker, not here.
            recorder.waveformAnalyzer().analyze();
            QVERIFY(hold.turnsWhileHeld());
            QCOMPARE(log.count("analysed"), 0);
            hold.release();
        }
        QTRY_COMPARE_WITH_TIMEOUT(log.count("finalized"), 2, kDeadlineMs);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("analysed"), 1, kDeadlineMs);
        const SoundPtr take = recorder.currentSound();
        QVERIFY(take);
        const Sound expected = mergeTake(held, Sound{48000, 1, kept->captured}, RecordingMode(mode), positionMs);
        QCOMPARE(take->sampleRate, expected.sampleRate);
        QCOMPARE(take->frames(), told);
        QCOMPARE(take->frames(), expected.frames());
        QVERIFY(take->samples == expected.samples);
        QVERIFY(samePeaks(recorder.waveformAnalyzer().peaks(), buildPeakCache(*take, recorder.waveformAnalyzer().blockFrames())));
    }

    // An append onto a take still being put together: the Stop waits for neither.
    void anAppendOntoATakeStillBeingPutTogether()
    {
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        recorder.setSampleRate(48000);
        recorder.setChannels(1);
        auto first = std::make_shared<Kept>();
        auto second = std::make_shared<Kept>();
        {
            orv::test::HeldAssembly hold;
            recorder.setRecordingMode(0);
            recordFor(recorder, log, first, 200);
            QCOMPARE(recorder.stopRecording(), 0);
            QVERIFY(hold.turnsWhileHeld());
            recorder.setRecordingMode(1);
            recordFor(recorder, log, second, 200);
            QCOMPARE(recorder.stopRecording(), 0);
            QVERIFY(hold.turnsWhileHeld());
            QCOMPARE(log.count("recording-stopped:1"), 2);
            QCOMPARE(recorder.heldSound().frames(), int64_t(first->captured.size() + second->captured.size()));
            hold.release();
        }
        QTRY_COMPARE_WITH_TIMEOUT(log.count("finalized"), 1, kDeadlineMs); // the last take's only
        std::vector<float> expected = first->captured;
        expected.insert(expected.end(), second->captured.begin(), second->captured.end());
        QVERIFY(recorder.currentSound()->samples == expected);
    }

    // The peaks of a sound replaced while its analysis ran never show.
    void aStaleAnalysisNeverSetsThePeaks()
    {
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        const Sound replaced = loadTone(recorder, log, m_dir.filePath("replaced.wav"), 48000);
        recorder.waveformAnalyzer().analyze();
        const Sound current = test::toneSound(48000, 1, 0.5, 0.2, 0.0, 0.25f);
        QVERIFY(writeWavFile(m_dir.filePath("current.wav").toStdString(), current, {}).ok());
        QCOMPARE(recorder.loadSoundFromFile(m_dir.filePath("current.wav")), 0);
        recorder.waveformAnalyzer().analyze();
        const int64_t block = recorder.waveformAnalyzer().blockFrames();
        const PeakCache stale = buildPeakCache(replaced, block);
        bool staleShown = false;
        connect(&recorder, &Recorder::WaveAnalysisDone, this,
                [&] { staleShown = staleShown || samePeaks(recorder.waveformAnalyzer().peaks(), stale); });
        QTRY_COMPARE_WITH_TIMEOUT(log.count("analysed"), 2, kDeadlineMs);
        QVERIFY(!staleShown);
        QVERIFY(samePeaks(recorder.waveformAnalyzer().peaks(), buildPeakCache(*recorder.currentSound(), block)));
    }
};

int main(int argc, char **argv)
{
    orv::audio::test::requireJackOrSkip();
    QCoreApplication app(argc, argv);
    RecorderHeldTakeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recorder_held_take.moc"
