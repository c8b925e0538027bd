// The recorder's held sound and files: loads, exports, their events and failures.
// No audio device is needed.

#include "EventLog.h"
#include "EventDeadline.h"
#include "QueuedSteps.h"
#include "SoundFixtures.h"

#include "audio/codec/SoundFile.h"
#include "audio/controls/Recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace orv::audio;
using orv::Result;
using orv::Status;

namespace {

// Hands the recorder a fixed sound, or null, as an editor would offer it; currentSound() gives the
// same pointer each time.
class FixedSource : public SoundSource {
public:
    explicit FixedSource(SoundPtr sound) : m_sound(std::move(sound)) {}
    SoundPtr currentSound() const override { return m_sound; }

private:
    SoundPtr m_sound;
};

// The whole file, or an empty array when it cannot be opened, so a missing file and an empty one
// compare equal.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowers the largest file this process may write, for the lifetime of the guard.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, the hard one kept; the destructor restores the saved limits,
    // so the lower limit holds only within the guard's scope, while SIGXFSZ stays ignored.
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

class RecorderFilesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Writes a sine tone of the given rate, channels and length as WAV in the temporary directory;
    // an empty path when the write fails.
    QString writeTone(const QString &name, int rate, int channels, double seconds)
    {
        const QString path = m_dir.filePath(name);
        const Status written = writeWavFile(path.toStdString(), test::toneSound(rate, channels, 0, seconds, 0), {});
        return written ? path : QString();
    }

private slots:
    void loadFailuresGiveACodeAndKeepTheHeldSound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("create");
        // Rows: no file at all, a zero-byte file, text, and a WAV header cut off after its first
        // 16 bytes.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not audio") << QByteArray("This is a text file, not a take.\n") << true;
        QTest::newRow("cut-off header") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << true;
    }

    void loadFailuresGiveACodeAndKeepTheHeldSound()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, create);
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        // The one-second tone, its one finalisation awaited, is the held sound the failed load
        // must leave in place.
        QCOMPARE(recorder.loadSoundFromFile(writeTone("good.wav", 8000, 1, 1.0)), 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("finalized"), 1, orv::test::kEventDeadlineMs);

        const QString path = m_dir.filePath("bad.wav");
        // Removed so the missing row finds no file and the others start from a fresh one.
        QFile::remove(path);
        if (create) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QVERIFY(recorder.loadSoundFromFile(path) != 0);
        QVERIFY(recorder.getLastError() != 0);
        QVERIFY(!recorder.lastError().isEmpty());
        // Still the 1000 ms of the good tone.
        QCOMPARE(recorder.getDuration(), qint64(1000));
        // Lets work already queued run, so a finalisation sent late by the failed load would be
        // counted.
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(log.count("finalized"), 1); // no finalisation for a failed load
    }

    void exportWritesTheHeldSoundAfterwardsTheEventFollows_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("expectedRate");
        QTest::addColumn<int>("expectedChannels");
        QTest::addColumn<int>("bytesPerSample");
        // Format codes by row name: 0 is 8 bit, 1 is 16 bit, 2 is 24 bit, 4 is float; a rate and a
        // channel count of 0 keep the source's 22050 Hz stereo.
        QTest::newRow("own format, 16 bit") << 0 << 0 << 1 << 22050 << 2 << 2;
        QTest::newRow("11000 Hz mono, 8 bit") << 11000 << 1 << 0 << 11000 << 1 << 1;
        QTest::newRow("48 kHz stereo, 24 bit") << 48000 << 2 << 2 << 48000 << 2 << 3;
        QTest::newRow("44.1 kHz mono, float") << 44100 << 1 << 4 << 44100 << 1 << 4;
    }

    void exportWritesTheHeldSoundAfterwardsTheEventFollows()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, format);
        QFETCH(int, expectedRate);
        QFETCH(int, expectedChannels);
        QFETCH(int, bytesPerSample);
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        QCOMPARE(recorder.loadSoundFromFile(writeTone("source.wav", 22050, 2, 2.0)), 0);
        recorder.setSampleFormat(format);
        // So the code set just before is the one written.
        recorder.setSampleFormat(7); // outside 0..4: ignored
        const QString target = m_dir.filePath("take.wav");
        QCOMPARE(recorder.exportToFile(rate, channels, target), 0);
        QCOMPARE(log.count("exported:1"), 0); // delivered after the call, not inside it

        const Result<Sound> written = readSoundFile(target.toStdString());
        QVERIFY2(written.ok(), written.ok() ? "" : qPrintable(written.reason()));
        QCOMPARE(written->sampleRate, expectedRate);
        QCOMPARE(written->channels, expectedChannels);
        QVERIFY(qAbs(written->durationMs() - 2000) <= 1);
        // The file is the samples plus at least 44 and under 128 bytes more: at 48 kHz stereo 24
        // bit, 2 s is 96000 frames of 6 bytes, 576000 bytes, so 576044 to 576127.
        const qint64 dataBytes = written->frames() * expectedChannels * bytesPerSample;
        const qint64 size = QFileInfo(target).size();
        QVERIFY2(size >= dataBytes + 44 && size < dataBytes + 128, qPrintable(QString::number(size)));
        // The load's finalisation comes first and the export's success after it.
        QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList({"finalized", "exported:1"}), orv::test::kEventDeadlineMs);
    }

    void failedExportLeavesThePreviousFileAndReportsFailure()
    {
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        QCOMPARE(recorder.loadSoundFromFile(writeTone("long.wav", 48000, 1, 3.0)), 0);
        const QString target = writeTone("take.wav", 8000, 1, 0.5); // the earlier take, 8 KB
        const QByteArray before = contents(target);
        int result = 0;
        {
            const FileSizeLimit limit(64 * 1024); // the new take needs 288 KB: the disk "fills up"
            result = recorder.exportToFile(0, 0, target);
        }
        QVERIFY(result != 0);
        QVERIFY(!recorder.lastError().isEmpty());
        // The earlier take is left byte for byte, and no .part file, hidden ones included, is left
        // beside it.
        QCOMPARE(contents(target), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("exported:0"), 1, orv::test::kEventDeadlineMs);
        QCOMPARE(log.count("exported:1"), 0);
    }

    void exportWithoutASoundOrWithBadArgumentsFails()
    {
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        const QString target = m_dir.filePath("never.wav");
        // With nothing held the export is refused with NoSound and creates no file.
        QCOMPARE(recorder.exportToFile(0, 0, target), int(io::ErrorCode::NoSound));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(recorder.loadSoundFromFile(writeTone("one.wav", 8000, 1, 0.2)), 0);
        // Refused as arguments before any writing is tried.
        QCOMPARE(recorder.exportToFile(0, 3, target), int(io::ErrorCode::BadParameter));
        QCOMPARE(recorder.exportToFile(-1, 0, target), int(io::ErrorCode::BadParameter));
        QVERIFY(!QFile::exists(target));
        // Each of the three refused calls, the one without a sound included, reports exported:0
        // once.
        QTRY_COMPARE_WITH_TIMEOUT(log.count("exported:0"), 3, orv::test::kEventDeadlineMs);
    }

    void editorHandOverReplacesTheHeldSoundAndAnalysisFollows()
    {
        Recorder recorder;
        test::EventLog log;
        log.watch(recorder);
        const FixedSource empty(nullptr);
        // A source whose sound is null is refused.
        QVERIFY(recorder.loadSoundFromEditor(empty) != 0);
        const FixedSource editor(std::make_shared<const Sound>(test::toneSound(16000, 1, 0, 0.25, 0)));
        QCOMPARE(recorder.loadSoundFromEditor(editor), 0);
        // Compared by pointer: the recorder holds the editor's very sound.
        QCOMPARE(recorder.currentSound(), editor.currentSound());
        QCOMPARE(recorder.getDuration(), qint64(250));
        recorder.waveformAnalyzer().analyze();
        // Neither the hand-over's finalisation nor the analysis is told inside the calls; they
        // follow, in this order.
        QVERIFY(log.events.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList({"finalized", "analysed"}), orv::test::kEventDeadlineMs);
        QVERIFY(recorder.waveformAnalyzer().peaks().blocks() > 0);
        // An end of -1 stretches the shown range to the whole 250 ms.
        recorder.waveformAnalyzer().displayRange(0, -1);
        QCOMPARE(recorder.waveformAnalyzer().displayEnd(), qint64(250));
        // A negative position line is held at 0.
        recorder.waveformAnalyzer().setPositionLine(0, -150);
        QCOMPARE(recorder.waveformAnalyzer().positionLine(), qint64(0));
    }

    void timeTextAndRefusedCalls()
    {
        Recorder recorder;
        // 65432 ms is 1 min, 5 s and 432 ms, written as minutes:seconds.milliseconds with leading
        // zeros.
        QCOMPARE(Recorder::formatTime(65432), QString("01:05.432"));
        QCOMPARE(Recorder::formatTime(0), QString("00:00.000"));
        // With nothing recording, Stop and Pause are refused; a device index equal to the count is
        // one past the last, so it is refused and its channel has no name.
        QVERIFY(recorder.stopRecording() != 0);
        QVERIFY(recorder.pauseRecording() != 0);
        QVERIFY(recorder.startRecordingFromDevice(recorder.getInputDeviceCount(), 0) != 0);
        QCOMPARE(recorder.getInputChannelName(recorder.getInputDeviceCount(), 0), QString());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(RecorderFilesTest)
#include "tst_recorder_files.moc"
