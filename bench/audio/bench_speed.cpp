// (a) load + peak analysis, (b) normalise + trim + 48 -> 44.1 kHz + 16-bit WAV export,
// (c) MP3 128 kbps CBR export, each from the file on disk as sox and lame do.

#include "BenchTake.h"

#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundFile.h"
#include "audio/dsp/Edits.h"
#include "audio/dsp/Levels.h"
#include "audio/dsp/Silence.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

using namespace orv::audio;

namespace {

// 1 % of full scale, as the sox chain's silence threshold.
constexpr int kThreshold = 328;

std::string outPath(const char *name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void report(benchmark::State &state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(bench::kTakeSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadAndPeaks(benchmark::State &state)
{
    const std::string path = bench::benchTakePath();
    for (auto _ : state) {
        auto sound = readSoundFile(path);
        if (!sound) {
            state.SkipWithError(sound.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(peakLevels(sound->samples, sound->channels));
        benchmark::DoNotOptimize(buildPeakCache(*sound, 256));
    }
    report(state);
}

void BM_TrimNormalizeResampleExport(benchmark::State &state)
{
    const std::string path = bench::benchTakePath();
    const std::string out = outPath("orvane_bench_chain.wav");
    for (auto _ : state) {
        auto sound = readSoundFile(path);
        if (!sound) {
            state.SkipWithError(sound.reason().c_str());
            return;
        }
        cropToFrames(*sound, audibleRange(*sound, kThreshold));
        normalizeFrames(*sound, {0, sound->frames()}, 100.0 * std::pow(10.0, -0.5 / 20.0));
        if (auto written = writeWavFile(out, *sound, {44100, 0, SampleFormat::Pcm16}); !written) {
            state.SkipWithError(written.reason().c_str());
            return;
        }
    }
    report(state);
}

void BM_Mp3Cbr128Export(benchmark::State &state)
{
    const std::string path = bench::benchTakePath();
    const std::string out = outPath("orvane_bench.mp3");
    for (auto _ : state) {
        auto sound = readSoundFile(path);
        if (!sound) {
            state.SkipWithError(sound.reason().c_str());
            return;
        }
        if (auto written = writeMp3File(out, *sound, {0, 0, 128}); !written) {
            state.SkipWithError(written.reason().c_str());
            return;
        }
    }
    report(state);
}

} // namespace

BENCHMARK(BM_LoadAndPeaks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrimNormalizeResampleExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mp3Cbr128Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
