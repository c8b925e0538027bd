// One batch run over a folder of takes with every step: cut both ends, set the silences
// at both ends, normalise to -1.4 dB, write 16-bit WAV at 44.1 kHz. The takes come from
// ORV_BENCH_TAKES (a folder of .wav files) or are generated: 200 takes of 3 s, 48 kHz
// mono. Each iteration runs on fresh copies; the copying is not timed. With --run
// PROJECT it makes one run over the takes in PROJECT and exits, so a script can time
// the whole process (--run-in-memory PROJECT: with every take loaded whole, as before).

#include "audio/codec/SoundFile.h"
#include "audio/controls/SoundEditor.h"
#include "batch/core/BatchRun.h"
#include "batch/editor/EditedTakeAdapter.h"
#include "batch/editor/SoundEditorAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdint>

using namespace orv::batch;

namespace {

constexpr int kTakes = 200;

// 300 ms of silence, 2.4 s of noise smoothed towards a voice's band, 300 ms of silence.
orv::audio::Sound generatedTake(uint32_t seed)
{
    orv::audio::Sound sound;
    sound.sampleRate = 48000;
    sound.channels = 1;
    const int frames = 3 * 48000, edge = 48000 * 3 / 10;
    sound.samples.assign(size_t(frames), 0.0f);
    float first = 0, second = 0;
    for (int f = edge; f < frames - edge; ++f) {
        seed = seed * 1664525u + 1013904223u;
        first += 0.5f * (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f - first);
        second += 0.5f * (first - second);
        sound.samples[size_t(f)] = 0.5f * second;
    }
    return sound;
}

QString takesFolder(QTemporaryDir &scratch)
{
    const QString given = qEnvironmentVariable("ORV_BENCH_TAKES");
    if (!given.isEmpty())
        return given;
    const QString folder = scratch.filePath("takes");
    QDir().mkpath(folder);
    for (int i = 0; i < kTakes; ++i) {
        const QString path = QStringLiteral("%1/take_%2.wav").arg(folder).arg(i + 1, 3, 10, QLatin1Char('0'));
        if (!orv::audio::writeWavFile(path.toStdString(), generatedTake(uint32_t(i + 1)), {}).ok())
            return {};
    }
    return folder;
}

RunSetup everyStep(const QString &project, const QStringList &files)
{
    RunSetup setup;
    setup.projectFolder = project;
    setup.rawFolder = project + QStringLiteral("/Raw_Files");
    setup.files = files;
    setup.boxes = {true, true, false, true};
    setup.values.cutStartMs = 50;
    setup.values.cutEndMs = 100;
    setup.values.silenceStartMs = 200;
    setup.values.silenceEndMs = 400;
    setup.values.threshold = 328;           // 1 % of full scale
    setup.values.normalizePercent = 85.1;   // -1.4 dB
    OutputOptions options;                  // WAV, 44.1 kHz, 16 bit, mono
    setup.output = planOutput(options).value();
    return setup;
}

// One run over the takes already in `project`, as the batch window starts it (each take
// edited where it lies), or with every take loaded whole into the sound editor control;
// true when every file was written.
bool runOnce(const QString &project, const QStringList &files, bool inMemory = false)
{
    QDir().mkpath(project + QStringLiteral("/Raw_Files"));
    orv::audio::SoundEditor edtx;
    SoundEditorAdapter whole(edtx);
    EditedTakeAdapter lying(whole);
    BatchRun run(inMemory ? static_cast<BatchEditor &>(whole) : lying);
    QEventLoop loop;
    int written = -1;
    QObject::connect(&run, &BatchRun::finished, &loop, [&](int count) { written = count; loop.quit(); });
    QObject::connect(&run, &BatchRun::halted, &loop, &QEventLoop::quit);
    if (run.start(everyStep(project, files)))
        loop.exec();
    return written == int(files.size());
}

void BM_BatchRunEveryStep(benchmark::State &state)
{
    QTemporaryDir scratch;
    const QString takes = takesFolder(scratch);
    const QStringList files = QDir(takes).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    if (takes.isEmpty() || files.isEmpty()) {
        state.SkipWithError("no takes");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString project = scratch.filePath(QStringLiteral("project_%1").arg(++round));
        QDir().mkpath(project);
        for (const QString &name : files)
            QFile::copy(takes + QLatin1Char('/') + name, project + QLatin1Char('/') + name);
        state.ResumeTiming();
        const bool all = runOnce(project, files);
        state.PauseTiming();
        if (!all) {
            state.SkipWithError("the run did not write every file");
            return;
        }
        QDir(project).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_BatchRunEveryStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // bench_batch --run PROJECT: one run over the takes in PROJECT in this fresh
    // process, for a whole-process timing (compare_with_sox.sh); --run-in-memory: the
    // same with every take loaded whole.
    if (argc == 3 && (QByteArray(argv[1]) == "--run" || QByteArray(argv[1]) == "--run-in-memory")) {
        const QString project = QString::fromLocal8Bit(argv[2]);
        const QStringList files = QDir(project).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
        if (files.isEmpty() || !runOnce(project, files, QByteArray(argv[1]) == "--run-in-memory")) {
            std::fprintf(stderr, "bench_batch: the run did not write every file\n");
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
