// A recording the computer has no more memory for, through the recorder page against
// the JACK server: the recorder's blocks are refused from the second on, as a system out
// of memory refuses them. The recording ends as when its input dies: the page says in
// plain words that memory ran out, what was recorded up to then is the line's take (its
// draft, written as it came) with the earlier take in BU_Takes, and once memory is there
// again the next Record records a whole take.
#include "PageFixture.h"
#include "ModalAnswerer.h"

#include "audio/controls/SampleBlocks.h"

using namespace orv::audio;
using orv::audio::test::PageFixture;
using orv::audio::test::takeLengthMs;

class RecordingMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }
    void cleanup() { SampleBlocks::refuseBlocksAfter(-1); }

    void aRecordingOutOfMemoryIsCutShortAndKept()
    {
        PageFixture f(2);
        const QString line = QStringLiteral("Line_00001");
        f.writeTake(line, 1000);
        orv::test::ModalAnswerer answers;
        Recorder &recorder = f.page->recorder();
        SampleBlocks::refuseBlocksAfter(1);
        f.startRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!answers.titles().filter("Recording Cut Short").isEmpty(), 60000);
        SampleBlocks::refuseBlocksAfter(-1);
        const QString told = answers.seen()[size_t(answers.titles().indexOf("Recording Cut Short"))].text;
        QVERIFY2(told.contains(QStringLiteral("ran out of memory")) && told.contains(line), qPrintable(told));
        QTRY_VERIFY_WITH_TIMEOUT(f.idle() && !f.page->session().savePending(), 30000);

        // The one block given is the take: what it holds up to the addition that found
        // no room (a turn collects at most a quarter second), nothing after it.
        const qint64 held = recorder.getDuration();
        const qint64 block = qint64(SampleBlocks::kDefaultBlockSamples) / recorder.channels() * 1000 / recorder.sampleRate();
        QVERIFY2(held <= block && held >= block - 260, qPrintable(QStringLiteral("%1 of %2 ms").arg(held).arg(block)));
        QCOMPARE(recorder.getLastError(), int(io::ErrorCode::OutOfMemory));
        QTRY_COMPARE_WITH_TIMEOUT(takeLengthMs(f.take(line)), held, 30000);
        QCOMPARE(f.backUps().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.storedDuration(line), Recorder::formatTime(held), 30000);
        QCOMPARE(answers.titles().size(), 1);

        f.record(2000);
        QVERIFY(recorder.getDuration() >= 2000);
        QTRY_COMPARE_WITH_TIMEOUT(takeLengthMs(f.take(line)), recorder.getDuration(), 30000);
        QVERIFY(recorder.cutShortReason().isEmpty());
        QCOMPARE(answers.titles().size(), 1);
    }
};

QTEST_MAIN(RecordingMemoryTest)
#include "tst_recording_memory.moc"
