// The batch run without a window: the order of its steps and how it halts, first on an
// editor that only answers (the run's own logic), then on the real sound editor with
// real takes, where the files, the step log and the written peaks are checked.

#include "audio/codec/SndFileWriter.h"
#include "audio/codec/SoundFile.h"
#include "audio/controls/SoundEditor.h"
#include "batch/core/BatchEditor.h"
#include "batch/core/BatchRun.h"
#include "batch/editor/EditedTakeAdapter.h"
#include "batch/editor/SoundEditorAdapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "WavBytes.h"

#include <cmath>

#include <sndfile.h>
#include <functional>

using namespace orv::batch;
using orv::audio::Sound;

namespace {

// How long each test waits for a run to finish or halt.
constexpr int kRunTimeoutMs = 30000;

// Answers every call with its event on a later turn of the event loop and keeps a
// list of the calls; a call made while one of its answers is being handled is marked.
class AnsweringEditor : public BatchEditor {
public:
    // Each call with its arguments, in the order the run made them.
    QStringList calls;
    // Set when the run calls the editor from inside a signal the editor is emitting.
    bool calledInsideAnAnswer = false;
    QString failLoadOf;         // a file whose load fails late
    QString wrongAnswerOn;      // a file whose first cut is answered as a silence edit
    QString failExportOf;       // a file whose export fails
    int unanswered = 0;         // calls whose answer is still on its way

    // Each load sets the length to 3000 ms and returns 0 at once. The answer comes later: result 0
    // for the file named in failLoadOf, 1 otherwise.
    int loadFromFile(const QString &path) override
    {
        m_file = QFileInfo(path).fileName();
        record("load " + m_file);
        m_duration = 3000;
        // The run loads files under their ZZ_TEMP_ names, so endsWith("b.wav") matches
        // "ZZ_TEMP_b.wav".
        const int result = m_file.endsWith(failLoadOf) && !failLoadOf.isEmpty() ? 0 : 1;
        answer([this, result] { emit loadingDone(result); });
        return 0;
    }
    // These two return 1 at once and send no answer.
    int loadHandedSound() override { return 1; }
    int handBack() override { return 1; }
    qint64 durationMs() const override { return m_duration; }
    // A negative end means the rest of the sound: on 2900 ms, "delete 2700 -1" removes 200 and
    // leaves 2700.
    int deleteRange(qint64 b, qint64 e) override
    {
        record(QStringLiteral("delete %1 %2").arg(b).arg(e));
        m_duration -= (e < 0 ? m_duration : e) - b;
        // For wrongAnswerOn the delete is answered as a silence insert, which the run treats as
        // out of turn and halts with "Error 1".
        const int code = m_file.endsWith(wrongAnswerOn) && !wrongAnswerOn.isEmpty() ? InsertSilenceDone : DeleteDone;
        answer([this, code] { emit editDone(code, 1); });
        return 0;
    }
    int insertSilence(qint64 at, qint64 length) override
    {
        record(QStringLiteral("insert %1 %2").arg(at).arg(length));
        m_duration += length;
        answer([this] { emit editDone(InsertSilenceDone, 1); });
        return 0;
    }
    int removeSilence(qint64 from, qint64 to, int threshold) override
    {
        record(QStringLiteral("remove %1 %2 %3").arg(from).arg(to).arg(threshold));
        m_duration -= to - from;
        answer([this] { emit editDone(RemoveSilenceDone, 1); });
        return 0;
    }
    int normalize(double percent) override
    {
        record(QStringLiteral("normalize %1").arg(percent));
        answer([this] { emit editDone(NormalizeDone, 1); });
        return 0;
    }
    int detectAudibleRange(int threshold) override
    {
        record(QStringLiteral("detect %1").arg(threshold));
        // The run handles this answer at once, as the editor reports it: no guard.
        ++unanswered;
        QMetaObject::invokeMethod(this, [this] {
            --unanswered;
            // On 2700 ms this reports 200..2400. The start silence of 200 is cut to 150 by
            // removing 0-50, and the end silence of 300 grows to 400 by inserting 100 at 2700.
            emit audibleRangeDetected(200, m_duration - 300);
        }, Qt::QueuedConnection);
        return 0;
    }
    // A successful export makes an empty file at the path, so the written name shows in the
    // project folder.
    int exportToFile(const OutputPlan &, double peak, const QString &path) override
    {
        record(QStringLiteral("export %1 %2").arg(QFileInfo(path).fileName()).arg(peak));
        const int result = m_file.endsWith(failExportOf) && !failExportOf.isEmpty() ? 0 : 1;
        if (result)
            QFile(path).open(QIODevice::WriteOnly);
        answer([this, result] { emit exportDone(result); });
        return 0;
    }
    // These fill the run's messages, such as "with error 4" in a halt and "b.wav: disk full" among
    // the failures.
    int lastErrorCode() const override { return 4; }
    QString lastErrorText() const override { return QStringLiteral("disk full"); }

private:
    // Marks a call that arrives while an answer is being emitted.
    void record(const QString &call)
    {
        if (m_answering)
            calledInsideAnAnswer = true;
        calls << call;
    }
    // Queues the event for a later turn of the event loop and counts it in unanswered until it
    // runs. m_answering is true during the emit, so a call made from inside it is caught by
    // record.
    void answer(std::function<void()> event)
    {
        ++unanswered;
        QMetaObject::invokeMethod(this, [this, event] {
            --unanswered;
            m_answering = true;
            event();
            m_answering = false;
        }, Qt::QueuedConnection);
    }
    QString m_file;
    qint64 m_duration = 0;
    bool m_answering = false;
};

// 300 ms of silence, 2.4 s of noise smoothed towards the low band as voices are,
// 300 ms of silence: its peak moves by hundredths of a decibel when its rate changes.
Sound take(int rate = 48000, int channels = 1, double seconds = 3.0)
{
    Sound sound;
    sound.sampleRate = rate;
    sound.channels = channels;
    // edge is 3/10 of a second in frames, so 300 ms at any rate: 14400 frames at 48000 Hz.
    const int frames = int(rate * seconds), edge = rate * 3 / 10;
    sound.samples.assign(size_t(frames * channels), 0.0f);
    // A fixed seed makes every take with the same rate, channels and length come out identical.
    uint32_t state = 12345;
    std::vector<float> smooth(size_t(channels) * 2, 0.0f);
    for (int f = edge; f < frames - edge; ++f)
        for (int c = 0; c < channels; ++c) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits of the state, scaled to the range -1 to 1.
            const float white = float(state >> 8) / float(1 << 24) * 2.0f - 1.0f;
            float &first = smooth[size_t(c) * 2], &second = smooth[size_t(c) * 2 + 1];
            // Two smoothers per channel, each moving half way towards its input, damp the high
            // frequencies. The factor 0.5 keeps every sample below half of full scale.
            first += 0.5f * (white - first);
            second += 0.5f * (first - second);
            sound.samples[size_t(f * channels + c)] = 0.5f * second;
        }
    return sound;
}

// The largest absolute sample in decibels relative to full scale. An all-silent sound gives
// log10(0), minus infinity.
double peakDb(const Sound &sound)
{
    float highest = 0;
    for (float s : sound.samples)
        highest = std::max(highest, std::abs(s));
    return 20.0 * std::log10(double(highest));
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// value() expects the plan for these options to be valid.
OutputPlan wavAt(int frequencyOption, int channelOption = 0)
{
    OutputOptions options;
    options.frequency = frequencyOption;
    options.channel = channelOption;
    return planOutput(options).value();
}

// How many files of this process are open under `folder`.
int openFilesUnder(const QString &folder)
{
    int open = 0;
    // Each entry of /proc/self/fd is a link to an open file, so its target tells where that file
    // lies.
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        open += fd.symLinkTarget().startsWith(folder + "/") ? 1 : 0;
    return open;
}

// What a run left: its step log, its outcome and the files it wrote.
struct RunOutcome {
    QStringList log;
    int written = -1;
    QStringList failures;
    QString halted;
    QMap<QString, QByteArray> files;
};

// Starts the run, waits up to kRunTimeoutMs for finished or halted, and then reads each file left
// in the project folder. Raw_Files is not read because only the folder's own files are listed. If
// start fails or the wait times out, written stays -1 and halted stays empty.
RunOutcome runOn(BatchEditor &editor, RunSetup setup)
{
    RunOutcome outcome;
    BatchRun run(editor);
    QSignalSpy finished(&run, &BatchRun::finished);
    QSignalSpy halted(&run, &BatchRun::halted);
    // Here the restart text is appended like any entry, so the log covers every file of the run.
    QObject::connect(&run, &BatchRun::logRestarted, &run, [&](const QString &text) { outcome.log << text; });
    QObject::connect(&run, &BatchRun::logged, &run, [&](const QString &entry) { outcome.log << entry; });
    // The folder is read before setup is moved into start.
    const QString folder = setup.projectFolder;
    if (!run.start(std::move(setup)).ok())
        return outcome;
    if (!QTest::qWaitFor([&] { return finished.size() + halted.size() > 0; }, kRunTimeoutMs))
        return outcome;
    if (!finished.isEmpty()) {
        outcome.written = finished[0][0].toInt();
        outcome.failures = finished[0][1].toStringList();
    } else {
        outcome.halted = halted[0][0].toString();
    }
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        outcome.files[name] = orv::test::withoutPeakTime(bytesOf(folder + "/" + name));
    return outcome;
}

} // namespace

class tst_batch_run : public QObject {
    Q_OBJECT

private slots:
    void init();
    void stepsInOrderEachAfterTheLastAnswer();
    void haltsAndFailuresMidRun_data();
    void haltsAndFailuresMidRun();
    void realEditorRunKeepsEveryOriginal();
    void realEditorLoadAndExportFailures();
    void peakLandsOnTheTargetAfterConversion_data();
    void peakLandsOnTheTargetAfterConversion();
    void filesEditedWhereTheyLieGiveTheEditorsFiles();

private:
    // Paths inside the current test's temporary folder; an empty name gives the folder itself.
    QString project(const QString &name = {}) const { return m_tmp->filePath("project") + (name.isEmpty() ? "" : "/" + name); }
    QString raw(const QString &name = {}) const { return project("Raw_Files") + (name.isEmpty() ? "" : "/" + name); }
    RunSetup setup(const QStringList &files) const;
    void writeTake(const QString &name, const Sound &sound = take());
    QStringList rawFiles() const { return QDir(raw()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<QTemporaryDir> m_tmp;
};

// Runs before each test slot, giving each one a new project folder with its Raw_Files.
void tst_batch_run::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_tmp->path()).mkpath("project/Raw_Files"));
}

// The usual run: both cuts, silences and normalisation without hiss, with 44100 Hz WAV output from
// wavAt(4).
RunSetup tst_batch_run::setup(const QStringList &files) const
{
    RunSetup s;
    s.projectFolder = project();
    s.rawFolder = raw();
    s.files = files;
    s.boxes = {true, true, false, true};
    s.values.cutStartMs = 100;
    s.values.cutEndMs = 200;
    s.values.silenceStartMs = 150;
    s.values.silenceEndMs = 400;
    s.values.threshold = 1000;
    s.values.normalizePercent = 85;
    s.output = wavAt(4);
    return s;
}

void tst_batch_run::writeTake(const QString &name, const Sound &sound)
{
    QVERIFY(orv::audio::writeWavFile(project(name).toStdString(), sound, {}).ok());
}

void tst_batch_run::stepsInOrderEachAfterTheLastAnswer()
{
    // Empty files are enough, because AnsweringEditor never reads them.
    for (const char *name : {"a.wav", "b.wav"})
        QFile(project(name)).open(QIODevice::WriteOnly);
    AnsweringEditor editor;
    BatchRun run(editor);
    QSignalSpy finished(&run, &BatchRun::finished);
    QSignalSpy started(&run, &BatchRun::fileStarted);
    // start returns at once, and the run then moves on through the editor's queued answers.
    QVERIFY(run.start(setup({"a.wav", "b.wav"})).ok());
    QVERIFY(run.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kRunTimeoutMs);
    // On 3000 ms, the cuts leave 2900 and then 2700. Detection gives 200..2400, so 100 ms is added
    // at the end and 50 removed at the start.
    const QStringList oneFile = {"delete 0 100", "delete 2700 -1", "detect 1000", "insert 2700 100",
                                 "remove 0 50 1000", "normalize 85"};
    // Each file is loaded under its ZZ_TEMP_ name and exported under its own name. The next file
    // is loaded only after the previous export's answer.
    const QStringList expected = QStringList{"load ZZ_TEMP_a.wav"} + oneFile +
                                 QStringList{"export a.wav 85", "load ZZ_TEMP_b.wav"} + oneFile +
                                 QStringList{"export b.wav 85"};
    QCOMPARE(editor.calls, expected);
    QVERIFY(!editor.calledInsideAnAnswer);
    QCOMPARE(finished[0][0].toInt(), 2);
    QCOMPARE(finished[0][1].toStringList(), QStringList());
    QCOMPARE(started.size(), 2);
    // fileStarted carries the file's index, the number of files and the name.
    QCOMPARE(started[1], (QVariantList{1, 2, QString("b.wav")}));
    // The originals end up in Raw_Files under their own names.
    QCOMPARE(rawFiles(), (QStringList{"a.wav", "b.wav"}));
    QVERIFY(!run.isRunning());
}

void tst_batch_run::haltsAndFailuresMidRun_data()
{
    QTest::addColumn<QString>("failLoad");
    QTest::addColumn<QString>("wrongAnswer");
    QTest::addColumn<QString>("failExport");
    QTest::addColumn<QString>("halt");          // the halt message, empty when the run ends
    QTest::addColumn<QStringList>("written");
    QTest::newRow("load fails late") << "b.wav" << "" << "" << QString("Cannot load file %1 with error 4")
                                     << QStringList{"a.wav"};
    QTest::newRow("edit answered out of turn") << "" << "b.wav" << "" << QString("Error 1") << QStringList{"a.wav"};
    // A failed export does not halt: the run goes on to c.wav and lists b.wav among the failures.
    QTest::newRow("export fails") << "" << "" << "b.wav" << QString() << QStringList{"a.wav", "c.wav"};
}

void tst_batch_run::haltsAndFailuresMidRun()
{
    QFETCH(QString, failLoad);
    QFETCH(QString, wrongAnswer);
    QFETCH(QString, failExport);
    QFETCH(QString, halt);
    QFETCH(QStringList, written);
    // Real takes of different lengths, so that each original is told apart by its bytes.
    QMap<QString, QByteArray> originals;
    double seconds = 1.0;
    for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
        // The takes last 1.25, 1.5 and 1.75 s.
        writeTake(name, take(48000, 1, seconds += 0.25));
        originals[name] = bytesOf(project(name));
        QVERIFY(!originals[name].isEmpty());
    }
    AnsweringEditor editor;
    editor.failLoadOf = failLoad;
    editor.wrongAnswerOn = wrongAnswer;
    editor.failExportOf = failExport;
    BatchRun run(editor);
    QSignalSpy finished(&run, &BatchRun::finished);
    QSignalSpy halted(&run, &BatchRun::halted);
    QVERIFY(run.start(setup({"a.wav", "b.wav", "c.wav"})).ok());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + halted.size(), 1, kRunTimeoutMs);
    // Every answer the editor still owed has come, and none started anything after the end.
    QTRY_COMPARE_WITH_TIMEOUT(editor.unanswered, 0, kRunTimeoutMs);
    QCOMPARE(finished.size() + halted.size(), 1);
    QVERIFY(!run.isRunning());
    if (halt.isEmpty()) {
        QCOMPARE(finished[0][0].toInt(), 2);
        QCOMPARE(finished[0][1].toStringList(), QStringList{"b.wav: disk full"});
    } else {
        // The load halt names the raw path of b.wav in place of %1.
        QCOMPARE(halted[0][0].toString(), halt.contains("%1") ? halt.arg(raw("b.wav")) : halt);
        // A halt stops the run before the next file is loaded.
        QVERIFY(!editor.calls.contains("load ZZ_TEMP_c.wav"));
    }
    // Every original keeps its own name and its bytes in Raw_Files, the one that stopped the run too.
    QCOMPARE(rawFiles(), (QStringList{"a.wav", "b.wav", "c.wav"}));
    for (auto it = originals.begin(); it != originals.end(); ++it)
        QVERIFY2(bytesOf(raw(it.key())) == it.value(), qPrintable(it.key()));
    // Only the files exported before the halt, or without failure, are in the project folder.
    QCOMPARE(QDir(project()).entryList(QDir::Files, QDir::Name), written);
}

void tst_batch_run::realEditorRunKeepsEveryOriginal()
{
    QMap<QString, QByteArray> originals;
    for (const char *name : {"a.wav", "b.wav", "c.wav"}) {
        writeTake(name);
        originals[name] = bytesOf(project(name));
    }
    orv::audio::SoundEditor edtx;
    SoundEditorAdapter editor(edtx);
    BatchRun run(editor);
    QSignalSpy finished(&run, &BatchRun::finished);
    QStringList log;
    // logRestarted resets the log, so at the end it holds only the entries of the last file,
    // c.wav.
    connect(&run, &BatchRun::logRestarted, this, [&](const QString &text) { log = text.isEmpty() ? QStringList() : QStringList{text}; });
    connect(&run, &BatchRun::logged, this, [&](const QString &entry) { log << entry; });
    QVERIFY(run.start(setup({"a.wav", "b.wav", "c.wav"})).ok());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kRunTimeoutMs);
    QCOMPARE(finished[0][0].toInt(), 3);
    QCOMPARE(rawFiles(), (QStringList{"a.wav", "b.wav", "c.wav"}));
    for (auto it = originals.begin(); it != originals.end(); ++it) {
        QCOMPARE(bytesOf(raw(it.key())), it.value());
        const auto result = orv::audio::readSoundFile(project(it.key()).toStdString());
        QVERIFY(result.ok());
        // wavAt(4) asks for 44100 Hz, converted from the 48000 Hz takes.
        QCOMPARE(result->sampleRate, 44100);
        // 100 and 200 ms cut; the ends' silences brought from 100 to 400 ms and 200 to 150 ms.
        QVERIFY2(std::abs(result->durationMs() - 2950) <= 25, qPrintable(QString::number(result->durationMs())));
    }
    // The entries show the arithmetic: 2700 ms after the cuts, plus 299 at the end and minus 50 at
    // the start, is 2949 ms, within 25 ms of 2950.
    QCOMPARE(log, (QStringList{"File: c.wav", "vlDuration BEFORE Cut_File_Start = 3000", "nResult for Cut_File_Start = 0",
                               "vlDuration AFTER Cut_File_Start = 2900", "nResult for Cut_File_End = 0",
                               "vlDuration AFTER Cut_File_End = 2700", "GetSoundDuration done in AudibleRangeDetected",
                               "vlSilenceAdjustment at Add_End = 299", "vlSilenceAdjustment at Remove_Start = 50",
                               "Enter Normalization", "nResult for Normalization: 0", "Enter Export", "Exit Export"}));
}

void tst_batch_run::realEditorLoadAndExportFailures()
{
    writeTake("a.wav");
    writeTake("b.wav", take(48000, 1, 0.05)); // shorter than the cut: nothing is left to write
    writeTake("c.wav", take(48000, 1, 2.5));
    QMap<QString, QByteArray> originals;
    for (const char *name : {"a.wav", "b.wav", "c.wav"})
        originals[name] = bytesOf(project(name));
    orv::audio::SoundEditor edtx;
    SoundEditorAdapter editor(edtx);
    BatchRun run(editor);
    QSignalSpy finished(&run, &BatchRun::finished);
    QSignalSpy halted(&run, &BatchRun::halted);
    RunSetup cutOnly = setup({"a.wav", "b.wav", "c.wav"});
    cutOnly.boxes = {true, false, false, true};
    QVERIFY(run.start(cutOnly).ok());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kRunTimeoutMs);
    QCOMPARE(finished[0][0].toInt(), 2);
    // A take shorter than the cuts fails alone, and the run goes on to c.wav.
    QCOMPARE(finished[0][1].toStringList(), QStringList{"b.wav: There is no sound to export."});
    QCOMPARE(QDir(project()).entryList(QDir::Files, QDir::Name), (QStringList{"a.wav", "c.wav"}));
    QCOMPARE(rawFiles(), (QStringList{"a.wav", "b.wav", "c.wav"}));
    for (auto it = originals.begin(); it != originals.end(); ++it)
        QVERIFY2(bytesOf(raw(it.key())) == it.value(), qPrintable(it.key()));

    // A damaged take halts the next run there; the take before it is written.
    QVERIFY(QDir(m_tmp->path()).mkpath("second/Raw_Files"));
    const QString second = m_tmp->filePath("second");
    QVERIFY(QFile::copy(raw("a.wav"), second + "/a.wav"));
    QFile damaged(second + "/b.wav");
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // A few bytes that start like a WAV file but cannot be loaded.
    damaged.write("RIFF\x10\0\0\0WAVEjunkjunkjunk");
    damaged.close();
    const QByteArray damagedBytes = bytesOf(second + "/b.wav");
    QVERIFY(!damagedBytes.isEmpty());
    QVERIFY(QFile::copy(raw("c.wav"), second + "/c.wav"));
    RunSetup s = setup({"a.wav", "b.wav", "c.wav"});
    s.projectFolder = second;
    s.rawFolder = second + "/Raw_Files";
    // The same BatchRun object starts a second run after its first one has finished.
    QVERIFY(run.start(s).ok());
    QTRY_COMPARE_WITH_TIMEOUT(halted.size(), 1, kRunTimeoutMs);
    // The halt message names the raw path and error 2, and more text follows the line break.
    QVERIFY2(halted[0][0].toString().startsWith("Cannot load file " + second + "/Raw_Files/b.wav with error 2\n"),
             qPrintable(halted[0][0].toString()));
    QVERIFY(!run.isRunning());
    // Only a.wav was written, and c.wav was never reached. All three originals stay in Raw_Files
    // unchanged, the damaged one included.
    QCOMPARE(QDir(second).entryList(QDir::Files, QDir::Name), QStringList{"a.wav"});
    QCOMPARE(QDir(second + "/Raw_Files").entryList(QDir::Files, QDir::Name), (QStringList{"a.wav", "b.wav", "c.wav"}));
    QCOMPARE(bytesOf(second + "/Raw_Files/a.wav"), originals["a.wav"]);
    QCOMPARE(bytesOf(second + "/Raw_Files/b.wav"), damagedBytes);
    QCOMPARE(bytesOf(second + "/Raw_Files/c.wav"), originals["c.wav"]);
}

void tst_batch_run::peakLandsOnTheTargetAfterConversion_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frequencyOption");
    QTest::addColumn<int>("channelOption");
    QTest::addColumn<double>("percent");
    // The percents match the names: 20·log10(0.851) is about -1.40 dB, 0.966 gives -0.30 and 0.708
    // gives -3.00.
    QTest::newRow("48 to 44.1 kHz, -1.4 dB") << 1 << 4 << 0 << 85.1;
    QTest::newRow("48 to 22.05 kHz, -0.3 dB") << 1 << 2 << 0 << 96.6;
    QTest::newRow("48 to 44.1 kHz stereo to mono, -1.4 dB") << 2 << 4 << 0 << 85.1;
    QTest::newRow("48 kHz mono to 44.1 kHz stereo, -3 dB") << 1 << 4 << 1 << 70.8;
}

void tst_batch_run::peakLandsOnTheTargetAfterConversion()
{
    QFETCH(int, channels);
    QFETCH(int, frequencyOption);
    QFETCH(int, channelOption);
    QFETCH(double, percent);
    writeTake("a.wav", take(48000, channels));
    orv::audio::SoundEditor edtx;
    SoundEditorAdapter editor(edtx);
    BatchRun run(editor);
    QSignalSpy finished(&run, &BatchRun::finished);
    RunSetup s = setup({"a.wav"});
    // Only normalisation runs, so the check is that the peak measured in the written file, after
    // rate and channel conversion, lands within 0.01 dB of the target.
    s.boxes = {false, false, false, true};
    s.values.normalizePercent = percent;
    s.output = wavAt(frequencyOption, channelOption);
    QVERIFY(run.start(s).ok());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kRunTimeoutMs);
    QCOMPARE(finished[0][0].toInt(), 1);
    const auto result = orv::audio::readSoundFile(project("a.wav").toStdString());
    QVERIFY(result.ok());
    // kSampleRates is indexed by the frequency option.
    QCOMPARE(result->sampleRate, orv::batch::kSampleRates[size_t(frequencyOption)]);
    const double target = 20.0 * std::log10(percent / 100.0);
    QVERIFY2(std::abs(peakDb(*result) - target) <= 0.01,
             qPrintable(QStringLiteral("peak %1 dB, target %2 dB").arg(peakDb(*result), 0, 'f', 4).arg(target, 0, 'f', 4)));
}

// The batch window edits each file where it lies (EditedTakeAdapter); the same run
// through the sound editor control, the whole take in memory, must give the same
// step log, the same outcome and the same files, byte for byte.
void tst_batch_run::filesEditedWhereTheyLieGiveTheEditorsFiles()
{
    using orv::audio::SampleFormat;
    // value() expects every option set used below to plan successfully.
    auto options = [](int format, int frequency, int sampleFormat, int channel) {
        OutputOptions o;
        o.format = format;
        o.frequency = frequency;
        o.sampleFormat = sampleFormat;
        o.channel = channel;
        o.bitRateText = QStringLiteral("128 kbps");
        return planOutput(o).value();
    };
    struct Case {
        const char *name;
        StepBoxes boxes;
        StepValues values;
        OutputPlan output;
    };
    // Positional values in the order used by setup: start cut, end cut, start silence, end
    // silence, threshold, normalise percent.
    const StepValues usual{100, 200, 150, 400, 1000, 85};
    const StepValues tight{0, 0, 20, 10, 328, 100}; // the ends' silences shortened, by removal
    const StepValues wide{30, 0, 900, 1200, 1000, 50}; // lengthened
    const Case cases[] = {
        {"every step, 44.1 kHz", {true, true, false, true}, usual, options(0, 4, 1, 0)},
        {"every step, stereo, 22.05 kHz, 24 bit", {true, true, false, true}, usual, options(0, 2, 2, 1)},
        {"every step, stereo, own rate", {true, true, true, true}, tight, options(0, 5, 4, 1)},
        {"silences lengthened, not normalised", {false, true, false, false}, wide, options(0, 4, 1, 0)},
        {"cut and normalised only, AIFF", {true, false, false, true}, usual, options(3, 3, 1, 0)},
        {"every step, MP3", {true, true, false, true}, usual, options(1, 4, 1, 0)},
        {"every step, compressed WAV", {true, true, false, true}, usual, options(2, 4, 1, 0)},
        {"no step at all", {false, false, false, false}, usual, options(0, 4, 1, 0)},
    };
    // Numbers each case's pair of project folders, so every run starts on fresh files.
    int round = 0;
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        QStringList files{"a.wav", "b.wav", "c.wav", "d.wav"};
        // Writes four different takes: 48 kHz mono in the default format, 44.1 kHz stereo float,
        // IMA ADPCM and a 50 ms one. It then returns a setup for the case.
        auto projectAt = [&](const QString &side) {
            const QString folder = m_tmp->filePath(QStringLiteral("%1_%2").arg(side).arg(round));
            QDir().mkpath(folder + "/Raw_Files");
            RunSetup s;
            const auto at = [&](const char *file) { return (folder + "/" + file).toStdString(); };
            const bool written =
                orv::audio::writeWavFile(at("a.wav"), take(48000, 1, 3.0), {}).ok() &&
                orv::audio::writeWavFile(at("b.wav"), take(44100, 2, 2.0), {0, 0, SampleFormat::Float32}).ok() &&
                // No exact seeking in this one: it is decoded whole when opened.
                orv::audio::writeSndFile(at("c.wav"), take(48000, 1, 2.5), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 0, 0)
                    .ok() &&
                orv::audio::writeWavFile(at("d.wav"), take(48000, 1, 0.05), {}).ok(); // too short for some runs
            s.projectFolder = folder;
            s.rawFolder = folder + "/Raw_Files";
            if (written) // else no file: the run refuses to start
                s.files = files;
            s.boxes = c.boxes;
            s.values = c.values;
            s.output = c.output;
            return s;
        };
        // round is increased before projectAt is called, so the open-file check below looks at
        // this case's folder.
        ++round;
        orv::audio::SoundEditor edtx;
        SoundEditorAdapter whole(edtx);
        // The reference run keeps each whole take in memory in the sound editor control.
        const RunOutcome expected = runOn(whole, projectAt("whole"));
        SoundEditorAdapter unused(edtx);
        // EditedTakeAdapter is built on a second SoundEditorAdapter over the same control.
        EditedTakeAdapter lying(unused);
        const RunOutcome got = runOn(lying, projectAt("lying"));
        QCOMPARE(openFilesUnder(m_tmp->filePath(QStringLiteral("lying_%1").arg(round))), 0); // every take let go
        // The reference run must have finished; if it halted, its message is shown.
        QVERIFY2(expected.written >= 0, qPrintable(name + ": " + expected.halted));
        QVERIFY2(got.log == expected.log, qPrintable(name + ":\n" + got.log.join('\n') + "\n-- against --\n" +
                                                      expected.log.join('\n')));
        QVERIFY2(got.written == expected.written, qPrintable(name));
        QVERIFY2(got.failures == expected.failures, qPrintable(name + ": " + got.failures.join("; ")));
        QVERIFY2(got.files.keys() == expected.files.keys(), qPrintable(name + ": " + got.files.keys().join(", ")));
        for (auto it = expected.files.begin(); it != expected.files.end(); ++it)
            QVERIFY2(got.files[it.key()] == it.value(), qPrintable(name + ": " + it.key() + " differs"));
    }
}

// Runs the slots without a GUI application. The moc include supplies the Q_OBJECT code for the
// class defined in this file.
QTEST_GUILESS_MAIN(tst_batch_run)
#include "tst_batch_run.moc"
