// The sound editor control through its public calls and events: events come after the
// call has returned, one done event per operation, failures with a reason.

#include "audio/codec/SoundFile.h"
#include "EventDeadline.h"
#include "audio/controls/SoundEditor.h"
#include "audio/dsp/Signals.h"

#include "QueuedSteps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace orv::audio;
using orv::audio::test::join;
using orv::audio::test::silence;
using orv::audio::test::tone;

namespace {

// Every event of one editor, in order, as text such as "SoundEditDone(1,1)".
class EventLog : public QObject {
public:
    // Every connection uses this log as its context. An event sent from a worker thread shows up
    // with a prefix, so comparisons against the plain text fail.
    explicit EventLog(SoundEditor &e)
    {
        // Every event must reach the UI thread, also those of work done on a worker.
        auto log = [this](QString text) {
            events << (QThread::currentThread() == QCoreApplication::instance()->thread() ? text
                                                                                          : "off the UI thread: " + text);
        };
        connect(&e, &SoundEditor::SoundLoadingStarted, this, [=] { log("SoundLoadingStarted"); });
        connect(&e, &SoundEditor::SoundLoadingDone, this,
                [=](int r) { log(QString("SoundLoadingDone(%1)").arg(r)); });
        connect(&e, &SoundEditor::WaveAnalysisStart, this, [=] { log("WaveAnalysisStart"); });
        connect(&e, &SoundEditor::WaveAnalysisDone, this, [=] { log("WaveAnalysisDone"); });
        connect(&e, &SoundEditor::WaveAnalyzerSelectionChange, this, [=](int a, qint64 b, qint64 en) {
            log(QString("WaveAnalyzerSelectionChange(%1,%2,%3)").arg(a).arg(b).arg(en));
        });
        connect(&e, &SoundEditor::SoundEditStarted, this, [=] { log("SoundEditStarted"); });
        connect(&e, &SoundEditor::SoundEditDone, this,
                [=](int op, int r) { log(QString("SoundEditDone(%1,%2)").arg(op).arg(r)); });
        connect(&e, &SoundEditor::AudibleRangeDetected, this, [=](qint64 b, qint64 en) {
            log(QString("AudibleRangeDetected(%1,%2)").arg(b).arg(en));
        });
        connect(&e, &SoundEditor::SoundExportDone, this,
                [=](int r) { log(QString("SoundExportDone(%1)").arg(r)); });
    }
    // The events that end an operation.
    QStringList finals() const
    {
        // Keeps only the events that end an operation. SoundEditStarted and WaveAnalysisStart are
        // left out, so each call should leave exactly one entry.
        QStringList out;
        for (const QString &e : events)
            if (e.contains("Done") || e.contains("Detected") || e.contains("SelectionChange"))
                out << e;
        return out;
    }
    QStringList events;
};

// A source that hands out whatever pointer it was given. While it holds a pointer, that sound
// stays alive, which the sharing and buffer tests rely on. With no pointer set, it stands for an
// empty source.
struct Held : SoundSource {
    SoundPtr sound;
    SoundPtr currentSound() const override { return sound; }
};

// 200 ms silence, 600 ms tone, 200 ms silence: 1000 ms at 8 kHz mono.
Sound take() { return join(join(silence(200), tone(600, 8000, 1, 0.5f, 500.0)), silence(200)); }

// The take with every sample an exact 16-bit value, as a take read from a 16-bit file.
Sound sixteenBitTake()
{
    Sound s = take();
    for (float &v : s.samples)
        v = std::round(v * 32768.0f) / 32768.0f;
    return s;
}

// The undo copies in an editor's scratch folder: the files of this process open there
// (they may have no name in it).
QStringList undoFiles(const SoundEditor &e)
{
    // With no scratch folder the list stays empty. Otherwise the "/" prefix alone would match
    // every open file with an absolute path.
    QStringList open;
    if (e.undoScratchPath().isEmpty())
        return open;
    const QDir fds("/proc/self/fd");
    // Each entry in /proc/self/fd is a link to whatever file that descriptor has open.
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (const QString target = QFile::symLinkTarget(fds.filePath(fd)); target.startsWith(e.undoScratchPath() + '/'))
            open << target;
    return open;
}

// Files this process writes stop at `bytes` while it lives (a full disk, as writes see it).
class FileSizeLimit {
public:
    // The soft limit on file size is lowered and the hard limit is kept. SIGXFSZ is ignored, so a
    // write past the limit fails with an error instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Both the limit and the signal handler go back to what they were before. Otherwise later
    // writes in this process would stay cut short.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class EditorTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new editor holding the 1000 ms take. source.sound keeps the original
    // samples for comparison.
    void init()
    {
        editor = std::make_unique<SoundEditor>();
        source.sound = std::make_shared<const Sound>(take());
        QCOMPARE(editor->loadSoundFromEditor(source), 0);
        // If the load's events were left queued, they would reach a log the test creates next, and
        // the "nothing inside the call" check would fail.
        QCoreApplication::processEvents(); // the load's events, before a test listens
    }
    // Destroying the editor after each test also removes whatever scratch folder it made.
    void cleanup() { editor.reset(); }

    // The take is 1000 ms. Deleting 100–200 leaves 900, and an empty delete still sends its done
    // event. -1 means "to the end", so deleting from 700 leaves 700. The crop keeps 600, inserting
    // 250 ms gives 1250, and removing silence from 800 onward drops the 200 ms tail. The second
    // number in SoundEditDone is 1 when the edit was done and 0 when it failed, as the undo row
    // shows.
    void operationsReportAfterReturningWithOneDoneEach_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QStringList>("finals");
        QTest::newRow("delete") << "delete" << qint64(900) << QStringList{"SoundEditDone(1,1)"};
        QTest::newRow("delete empty") << "delete empty" << qint64(1000) << QStringList{"SoundEditDone(1,1)"};
        QTest::newRow("delete to end") << "delete to end" << qint64(700) << QStringList{"SoundEditDone(1,1)"};
        QTest::newRow("crop") << "crop" << qint64(600) << QStringList{"SoundEditDone(3,1)"};
        QTest::newRow("silence") << "silence" << qint64(1250) << QStringList{"SoundEditDone(2,1)"};
        QTest::newRow("flatten") << "flatten" << qint64(1000) << QStringList{"SoundEditDone(5,1)"};
        QTest::newRow("normalize") << "normalize" << qint64(1000) << QStringList{"SoundEditDone(19,1)"};
        QTest::newRow("remove silence") << "remove silence" << qint64(800) << QStringList{"SoundEditDone(14,1)"};
        QTest::newRow("undo nothing") << "undo" << qint64(1000) << QStringList{"SoundEditDone(6,0)"};
        QTest::newRow("audible") << "audible" << qint64(1000) << QStringList{"AudibleRangeDetected(200,800)"};
        QTest::newRow("reload") << "reload" << qint64(1000) << QStringList{"SoundLoadingDone(1)"};
        QTest::newRow("analyze") << "analyze" << qint64(1000) << QStringList{"WaveAnalysisDone"};
        QTest::newRow("select all") << "select all" << qint64(1000)
                                    << QStringList{"WaveAnalyzerSelectionChange(1,0,1000)"};
    }
    void operationsReportAfterReturningWithOneDoneEach()
    {
        QFETCH(QString, name);
        QFETCH(qint64, duration);
        QFETCH(QStringList, finals);
        EventLog log(*editor);
        // Each entry returns the call's own result. The analyser calls return nothing, so they
        // give 0.
        const std::map<QString, std::function<int()>> calls = {
            {"delete", [&] { return editor->deleteRange(100, 200); }},
            {"delete empty", [&] { return editor->deleteRange(300, 300); }},
            {"delete to end", [&] { return editor->deleteRange(700, -1); }},
            {"crop", [&] { return editor->cropToRange(200, 800); }},
            {"silence", [&] { return editor->insertSilence(1000, 250); }},
            {"flatten", [&] { return editor->flattenRange(0, -1); }},
            {"normalize", [&] { return editor->normalize(0, -1, 90.0); }},
            {"remove silence", [&] { return editor->removeSilence(800, -1, 300); }},
            {"undo", [&] { return editor->undo(); }},
            {"audible", [&] { return editor->detectAudibleRange(1000); }},
            {"reload", [&] { return editor->loadSoundFromEditor(source); }},
            {"analyze", [&] { editor->waveformAnalyzer().analyze(); return 0; }},
            {"select all", [&] { editor->waveformAnalyzer().setSelection(1, 0, -1); return 0; }},
        };
        const int result = calls.at(name)();
        QVERIFY(log.events.isEmpty()); // nothing inside the call
        QTRY_COMPARE_WITH_TIMEOUT(log.finals(), finals, orv::test::kEventDeadlineMs);
        // Lets the queued work drain, so that any late extra event shows up before the final
        // compare.
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(log.finals(), finals); // and nothing more
        QCOMPARE(editor->getDuration(), duration);
        QCOMPARE(result, name == "undo" ? int(SoundEditor::NothingToUndo) : 0);
        // Only the delete row checks the order of its events: SoundEditStarted must come before
        // its done event.
        if (log.events.contains("SoundEditDone(1,1)"))
            QCOMPARE(log.events.first(), QString("SoundEditStarted"));
    }

    void undoRestoresEachEditInTurn()
    {
        const std::vector<float> original = editor->currentSound()->samples;
        // Deleting 100 ms leaves 900, normalizing keeps the length, and inserting 30 ms gives 930.
        // The three undos then run in reverse order.
        editor->deleteRange(0, 100);
        editor->normalize(0, -1, 100.0);
        editor->insertSilence(0, 30);
        QCOMPARE(editor->getDuration(), 930);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(editor->undo(), 0);
        QCOMPARE(editor->currentSound()->samples, original);
        // After three undos the history is empty, so a fourth undo fails.
        QVERIFY(editor->undo() != 0);
    }

    void longUndoCopiesGoToDiskAndComeBackExact_data()
    {
        QTest::addColumn<bool>("sixteenBit");
        QTest::newRow("16-bit samples") << true;
        QTest::newRow("float samples") << false;
    }
    void longUndoCopiesGoToDiskAndComeBackExact()
    {
        QFETCH(bool, sixteenBit);
        QTemporaryDir folder;
        SoundEditor e;
        e.setUndoFolder(folder.path());
        // Each edit below keeps more than 1000 bytes for its undo, so every undo copy goes to a
        // file.
        e.setUndoOnDiskFrom(1000); // bytes: every edit below keeps more
        Held held;
        held.sound = std::make_shared<const Sound>(sixteenBit ? sixteenBitTake() : take());
        QCOMPARE(e.loadSoundFromEditor(held), 0);
        const std::vector<std::function<int()>> edits = {
            [&] { return e.normalize(0, -1, 100.0); },
            [&] { return e.deleteRange(100, 300); },
            [&] { return e.flattenRange(0, 400); },
            [&] { return e.cropToRange(100, 700); },
            [&] { return e.removeSilence(0, -1, 300); },
        };
        std::vector<std::vector<float>> before;
        std::vector<qsizetype> files;
        for (const auto &edit : edits) {
            before.push_back(e.currentSound()->samples);
            // The open-file count before each edit is noted. The undo of that edit must bring the
            // count back to it.
            files.push_back(undoFiles(e).size());
            QCOMPARE(edit(), 0);
            QVERIFY(e.currentSound()->samples != before.back());
            // A file per long copy: crop keeps two (both ends), silence one per run.
            QVERIFY(undoFiles(e).size() > files.back());
        }
        QVERIFY(e.undoScratchPath().startsWith(folder.path() + "/.orvane-undo-"));
        // Undoing from the last edit to the first must restore each earlier state exactly and
        // close the files that edit opened.
        for (int step = int(edits.size()) - 1; step >= 0; --step) {
            QCOMPARE(e.undo(), 0);
            QCOMPARE(e.currentSound()->samples, before[size_t(step)]); // exact to the sample
            QCOMPARE(undoFiles(e).size(), files[size_t(step)]);
        }
        QCOMPARE(e.currentSound()->samples, held.sound->samples);
    }

    void undoFilesGoWhenTheHistoryDropsThem()
    {
        QTemporaryDir folder;
        auto e = std::make_unique<SoundEditor>();
        e->setUndoFolder(folder.path());
        e->setUndoOnDiskFrom(1000);
        QCOMPARE(e->loadSoundFromEditor(source), 0);
        // The levels alternate between 50 and 100 %, so every normalize changes the samples and
        // keeps an undo copy.
        for (int i = 0; i < 40; ++i) // past the 32 steps the history holds
            QCOMPARE(e->normalize(0, -1, i % 2 ? 50.0 : 100.0), 0);
        QCOMPARE(undoFiles(*e).size(), 32);
        const QString scratch = e->undoScratchPath();
        QVERIFY(QDir(scratch).exists());
        // Dropping the history also removes its scratch folder, not only the files in it.
        QCOMPARE(e->loadSoundFromEditor(source), 0); // a new sound drops the history
        QVERIFY(!QDir(scratch).exists());
        QCOMPARE(e->normalize(0, -1, 100.0), 0);
        QCOMPARE(undoFiles(*e).size(), 1);
        const QString second = e->undoScratchPath();
        // closeSound removes this scratch folder too. After it, an edit has no sound to work on
        // and returns NoSound.
        e->closeSound();
        QVERIFY(!QDir(second).exists());
        QCOMPARE(e->normalize(0, -1, 100.0), int(SoundEditor::NoSound));
        QCOMPARE(e->loadSoundFromEditor(source), 0);
        QCOMPARE(e->normalize(0, -1, 100.0), 0);
        const QString third = e->undoScratchPath();
        // Destroying the editor removes the third folder, and the test folder ends empty, hidden
        // entries included.
        e.reset();
        QVERIFY(!QDir(third).exists());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void aTakeLoadedFromAFileKeepsItsUndoBesideIt()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("take.wav");
        QVERIFY(writeWavFile(path.toStdString(), sixteenBitTake(), {}).ok());
        SoundEditor e;
        e.setUndoOnDiskFrom(1000);
        QCOMPARE(e.loadSoundFromFile(path), 0);
        QCOMPARE(e.normalize(0, -1, 100.0), 0);
        // No undo folder was set, so the scratch folder for a sound loaded from a file is placed
        // in that file's folder.
        QCOMPARE(QFileInfo(e.undoScratchPath()).absolutePath(), folder.path());
        QCOMPARE(undoFiles(e).size(), 1);
    }

    void takeAfterTakeReusesTheBufferOfTheOneBefore()
    {
        // 48 s at 48 kHz stereo: 18 MB as floats, a buffer worth keeping.
        QTemporaryDir folder;
        const QString path = folder.filePath("long.wav");
        // The resize keeps the take's 8000 samples at the start and fills the rest with 0.25. The
        // result is 48 × 48000 × 2 = 4,608,000 floats.
        Sound long_ = sixteenBitTake();
        long_.sampleRate = 48000;
        long_.channels = 2;
        long_.samples.resize(size_t(48 * 48000 * 2), 0.25f);
        QVERIFY(writeWavFile(path.toStdString(), long_, {}).ok());
        SoundEditor e;
        QCOMPARE(e.loadSoundFromFile(path), 0);
        const float *first = e.currentSound()->samples.data();
        // Call the first load's buffer A. The second load must use another buffer, B, because A is
        // still the current sound.
        QCOMPARE(e.loadSoundFromFile(path), 0); // the first is still held while this one loads
        const float *second = e.currentSound()->samples.data();
        // The third load replaces B and reuses A, the buffer from the load before it.
        QCOMPARE(e.loadSoundFromFile(path), 0);
        QCOMPARE(e.currentSound()->samples.data(), first);
        QCOMPARE(e.currentSound()->samples, long_.samples);
        // The player now holds A, so the fourth load cannot reuse A and uses B. The fifth load,
        // coming after B, would reuse A, but A is still held, so it takes a new buffer and A's
        // samples stay intact.
        Held player; // a buffer someone else still holds is never reused
        player.sound = e.currentSound();
        QCOMPARE(e.loadSoundFromFile(path), 0);
        QCOMPARE(e.currentSound()->samples.data(), second);
        QCOMPARE(e.loadSoundFromFile(path), 0);
        QVERIFY(e.currentSound()->samples.data() != first);
        QCOMPARE(player.sound->samples, long_.samples);
    }

    void anUndoCopyThatCannotBeKeptRefusesTheEdit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("operation");
        for (const char *how : {"disk full", "no folder"}) {
            QTest::addRow("%s, normalise", how) << how << "normalize" << int(SoundEditor::NormalizeOp);
            QTest::addRow("%s, crop", how) << how << "crop" << int(SoundEditor::CropOp);
            QTest::addRow("%s, remove silence", how) << how << "remove silence" << int(SoundEditor::RemoveSilenceOp);
        }
    }
    void anUndoCopyThatCannotBeKeptRefusesTheEdit()
    {
        QFETCH(QString, how);
        QFETCH(QString, edit);
        QFETCH(int, operation);
        QTemporaryDir folder;
        SoundEditor e;
        // "no folder" points the undo folder at a path that does not exist. "disk full" uses a
        // real folder but caps file size below.
        e.setUndoFolder(how == "no folder" ? folder.filePath("gone/away") : folder.path());
        e.setUndoOnDiskFrom(2000);
        Held held;
        held.sound = std::make_shared<const Sound>(take());
        QCOMPARE(e.loadSoundFromEditor(held), 0);
        QCOMPARE(e.deleteRange(900, -1), 0); // 800 silent frames: 1600 bytes, kept in memory
        QCoreApplication::processEvents();
        const std::vector<float> before = e.currentSound()->samples;
        // The old TMPDIR is saved so that it can be put back once the edit has been refused.
        const QByteArray tmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder.filePath("gone/too").toUtf8()); // nor the temporary folder
        EventLog log(e);
        int result = 0;
        {
            // Silence at the end stays in memory; at the start (190 or 200 ms: over 3000
            // bytes as 16-bit values) it goes to a file and does not fit, after the end
            // has gone: the edit must take that back.
            FileSizeLimit limit(how == "disk full" ? 2500 : RLIM_INFINITY);
            // Each edit has to keep an undo copy that goes to disk, past the 2000-byte mark set
            // above.
            result = edit == "normalize" ? e.normalize(0, -1, 100.0)
                     : edit == "crop"    ? e.cropToRange(190, 800)
                                         : e.removeSilence(0, -1, 300);
        }
        qputenv("TMPDIR", tmp);
        // The edit must fail as a whole. The error names the undo and the folder, the samples stay
        // as they were, and no file is left open.
        QCOMPARE(result, int(SoundEditor::UndoNotKept));
        QVERIFY2(e.lastError().contains("undo") && e.lastError().contains(folder.path()), qPrintable(e.lastError()));
        QCOMPARE(e.currentSound()->samples, before); // nothing changed, nothing half done
        // Even a refused edit ends with a single done event, whose second value is 0.
        QTRY_COMPARE_WITH_TIMEOUT(log.finals(), QStringList{QString("SoundEditDone(%1,0)").arg(operation)}, orv::test::kEventDeadlineMs);
        QCOMPARE(undoFiles(e).size(), 0);
        // The delete from before the refused edit can still be undone, which brings back the
        // source's samples.
        QCOMPARE(e.undo(), 0); // the history before it is still there
        QCOMPARE(e.currentSound()->samples, held.sound->samples);
    }

    void editsNeverChangeASoundAnotherControlHolds()
    {
        // `other` loads its sound from the editor, and `held` keeps the editor's sound pointer.
        // Each edit must work on a sound of its own.
        SoundEditor other;
        Held held;
        held.sound = editor->currentSound();
        QCOMPARE(other.loadSoundFromEditor(*editor), 0);
        editor->flattenRange(0, -1);
        other.deleteRange(0, 500);
        // Neither the flatten in the editor nor the delete in `other` changes the samples `held`
        // points at.
        QCOMPARE(held.sound->durationMs(), 1000);
        QCOMPARE(held.sound->samples, source.sound->samples);
        QCOMPARE(other.getDuration(), 500);
    }

    void loadModeInsertsFromTheRecorderButNeverFromAnEditor()
    {
        Held recorder;
        // This is 300 ms of 16 kHz stereo, while the editor holds 8 kHz mono.
        recorder.sound = std::make_shared<const Sound>(tone(300, 16000, 2)); // converted on insert
        editor->setLoadMode(SoundEditor::Insert);
        editor->setInsertPosition(500);
        // From the recorder, Insert mode puts the 300 ms in at 500 ms. That gives 1300 ms,
        // converted to the editor's mono.
        QCOMPARE(editor->loadSoundFromRecorder(recorder), 0);
        QCOMPARE(editor->getDuration(), 1300);
        QCOMPARE(editor->currentSound()->channels, 1);
        // Loading from an editor replaces the sound whatever the load mode is, and keeps its 16000
        // Hz.
        QCOMPARE(editor->loadSoundFromEditor(recorder), 0);
        QCOMPARE(editor->getDuration(), 300);
        QCOMPARE(editor->currentSound()->sampleRate, 16000);
    }

    void badLoadsFailWithAReasonAndKeepTheSound()
    {
        QTemporaryDir dir;
        QFile text(dir.filePath("notes.wav"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no sound here");
        text.close();
        Held empty;
        EventLog log(*editor);
        const QStringList paths = {dir.filePath("missing.wav"), text.fileName()};
        // A missing file and a text file named .wav are both Unreadable, and each error names its
        // path.
        for (const QString &path : paths) {
            QCOMPARE(editor->loadSoundFromFile(path), int(SoundEditor::Unreadable));
            QVERIFY(editor->lastError().contains(path));
        }
        // `empty` holds no sound, so this load returns NoSound.
        QCOMPARE(editor->loadSoundFromRecorder(empty), int(SoundEditor::NoSound));
        QVERIFY(!editor->lastError().isEmpty());
        // None of these failed loads may queue an event, and the 1000 ms take stays loaded.
        QVERIFY(orv::test::waitForQueuedSteps());
        QVERIFY(log.events.isEmpty());
        QCOMPARE(editor->getDuration(), 1000);
    }

    void copyAndPasteGoThroughTheClipboardAsWav()
    {
        // This copies 300 ms, 200 to 500, onto the clipboard as WAV data starting with its RIFF
        // header.
        QCOMPARE(editor->copyToClipboard(200, 500), 0);
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime->hasFormat("audio/wav"));
        QVERIFY(mime->data("audio/wav").startsWith("RIFF"));
        editor->setLoadMode(SoundEditor::Insert);
        editor->setInsertPosition(0);
        QCOMPARE(editor->pasteFromClipboard(), 0);
        QCOMPARE(editor->getDuration(), 1300);
        // At 8 kHz mono, 200 ms is frame 1600, the first frame copied. After the paste it comes
        // first.
        QCOMPARE(editor->currentSound()->samples[0], source.sound->samples[200 * 8]);

        editor->setLoadMode(SoundEditor::Replace);
        // In Replace mode the paste becomes the whole 300 ms sound. Undo brings back the 1300 ms
        // sound from before.
        QCOMPARE(editor->pasteFromClipboard(), 0);
        QCOMPARE(editor->getDuration(), 300);
        QCOMPARE(editor->undo(), 0);
        QCOMPARE(editor->getDuration(), 1300);

        // Plain text holds no sound, so the paste is refused and the length stays 1300.
        QGuiApplication::clipboard()->setText("words");
        QCOMPARE(editor->pasteFromClipboard(), int(SoundEditor::NoClipboardSound));
        QCOMPARE(editor->getDuration(), 1300);
    }

    void exportsEveryFormatAndReportsFailures()
    {
        QTemporaryDir dir;
        struct Case {
            int format, rate, channels;
            QString file;
        };
        EventLog log(*editor);
        editor->encodeFormats().mp3CbrBitrate = editor->getCbrValue(22050, 4);
        editor->encodeFormats().codecIndex = 1;
        // The existing comment on this line gives the format that the format 7 case reads back:
        // 11025 Hz stereo.
        editor->encodeFormats().codecFormatIndex = 3; // 11025 Hz, Stereo
        editor->encodeFormats().aiffSampleFormat = 3;
        const Case cases[] = {{1, 44100, 2, "a.wav"}, {2, 22050, 1, "b.mp3"}, {7, 11025, 2, "c.wav"},
                              {8, 8000, 1, "d.aiff"}};
        for (const Case &c : cases) {
            editor->encodeFormats().exportFormat = c.format;
            const QString path = dir.filePath(c.file);
            // For format 7 the rate and channels passed are 0. The file still reads back at 11025
            // Hz stereo, the codec format chosen above.
            QCOMPARE(editor->exportToFile(c.format == 7 ? 0 : c.rate, c.format == 7 ? 0 : c.channels, path), 0);
            QTRY_COMPARE_WITH_TIMEOUT(log.finals().size(), 1, orv::test::kEventDeadlineMs);
            QCOMPARE(log.finals().takeFirst(), QString("SoundExportDone(1)"));
            log.events.clear();
            auto back = readSoundFile(path.toStdString());
            QVERIFY(back.ok());
            QCOMPARE(back->sampleRate, c.rate);
            QCOMPARE(back->channels, c.channels);
        }
        QCOMPARE(editor->getCbrCount(22050), 14);
        QCOMPARE(editor->getCodecCount(), 5);
        QCOMPARE(editor->getCodecFormatName(1, 3), QString("11025 Hz, Stereo"));

        editor->encodeFormats().exportFormat = 1;
        // The call itself returns 0. The missing folder only shows later, as SoundExportDone(0)
        // with an error naming the folder.
        QCOMPARE(editor->exportToFile(0, 0, dir.filePath("no/folder/x.wav")), 0);
        QTRY_COMPARE_WITH_TIMEOUT(log.finals(), QStringList{"SoundExportDone(0)"}, orv::test::kEventDeadlineMs);
        QVERIFY(editor->lastError().contains("folder"));
    }

    void batchStepsSetTheSilenceAtBothEnds()
    {
        // Wanted: 100 ms before and 300 ms after the audible part.
        qint64 begin = -1, end = -1;
        connect(editor.get(), &SoundEditor::AudibleRangeDetected, this, [&](qint64 b, qint64 e) {
            begin = b;
            end = e;
        });
        // The threshold is passed on the same scale as the levels. The detected range arrives only
        // as an event, so the test waits for it before the edits that use it.
        editor->detectAudibleRange(1638);
        QTRY_VERIFY_WITH_TIMEOUT(end >= 0, orv::test::kEventDeadlineMs);
        const qint64 duration = editor->getDuration();
        // With end at 800 and a duration of 1000, the tail is 200 ms, so 100 ms is added to make
        // 300.
        editor->insertSilence(duration, 300 - (duration - end));
        // Removing silence in 0 to begin - 100 cuts the first 100 ms of the 200 ms lead, which
        // leaves 100. The length stays 1000, as 100 is taken off and 100 added.
        editor->removeSilence(0, begin - 100, 1638);
        editor->normalize(0, -1, 95.0);
        QCOMPARE(editor->getDuration(), 1000 - 100 + 100);
        editor->detectAudibleRange(1638);
        // The audible part itself has not moved, so it now runs from 100 to 700.
        QTRY_COMPARE_WITH_TIMEOUT(begin, 100, orv::test::kEventDeadlineMs);
        QCOMPARE(end, 700);
    }

    void timeTextIsMinutesSecondsMilliseconds()
    {
        // 65432 ms is 1 minute, 5 seconds and 432 ms. Each part is padded to a fixed width.
        QCOMPARE(SoundEditor::formatTime(65432), QString("01:05.432"));
        QCOMPARE(SoundEditor::formatTime(0), QString("00:00.000"));
        QCOMPARE(editor->formatDuration(), QString("00:01.000"));
    }

private:
    // Held by pointer so that init can make a new editor and cleanup can destroy it for each test.
    std::unique_ptr<SoundEditor> editor;
    // Keeps the take loaded in init, for reloads and for comparing against the original samples.
    Held source;
};

QTEST_MAIN(EditorTest)
#include "tst_editor.moc"
