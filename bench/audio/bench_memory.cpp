// (d) Peak memory of the process while the editor control loads, analyses and edits
// the take (trim both ends, insert silence, normalise, delete, flatten, undo four
// times, the normalise included), against the limit of 1.2 x the take's samples as
// 32-bit floats. The undo copy of the normalise (the whole take) goes to a file beside
// the take. Run it on a 60-minute take: ORV_BENCH_WAV=take60.wav.

#include "BenchTake.h"

#include "audio/controls/SoundEditor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <sys/resource.h>

using namespace orv::audio;

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kB on Linux
}

template <class Signal>
void waitFor(SoundEditor &editor, Signal signal)
{
    QEventLoop loop;
    QObject::connect(&editor, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_EditingPeakMemory(benchmark::State &state)
{
    const std::string path = bench::benchTakePath();
    const double baseline = peakMegabytes();
    double samplesMb = 0;
    for (auto _ : state) {
        SoundEditor editor;
        if (editor.loadSoundFromFile(QString::fromStdString(path)) != 0) {
            state.SkipWithError(qPrintable(editor.lastError()));
            return;
        }
        samplesMb = double(editor.currentSound()->samples.size()) * sizeof(float) / (1024.0 * 1024.0);
        editor.waveformAnalyzer().analyze();
        waitFor(editor, &SoundEditor::WaveAnalysisDone);

        qint64 begin = 0, end = 0;
        QObject::connect(&editor, &SoundEditor::AudibleRangeDetected,
                         [&](qint64 b, qint64 e) { begin = b, end = e; });
        editor.detectAudibleRange(1638);
        waitFor(editor, &SoundEditor::AudibleRangeDetected);
        const qint64 duration = editor.getDuration();
        editor.removeSilence(duration - (duration - end - 500), duration, 1638);
        editor.removeSilence(0, begin - 300, 1638);
        editor.insertSilence(0, 200);
        editor.normalize(0, -1, 95.0);
        editor.deleteRange(60000, 70000);
        editor.flattenRange(100000, 101000);
        for (int i = 0; i < 4; ++i)
            if (editor.undo() != 0) {
                state.SkipWithError(qPrintable(editor.lastError()));
                return;
            }
        editor.waveformAnalyzer().analyze();
        waitFor(editor, &SoundEditor::WaveAnalysisDone);
    }
    const double peak = peakMegabytes();
    state.counters["peak_MB"] = peak;
    state.counters["baseline_MB"] = baseline;
    state.counters["samples_MB"] = samplesMb;
    state.counters["limit_MB"] = 1.2 * samplesMb;
    state.counters["within_limit"] = peak <= 1.2 * samplesMb ? 1 : 0;
}

} // namespace

BENCHMARK(BM_EditingPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
