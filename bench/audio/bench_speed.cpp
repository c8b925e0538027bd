// (a) load + peak analysis, (b) normalise + trim + 48 -> 44.1 kHz + 16-bit WAV export,
// (c) MP3 128 kbps CBR export, each from the file on disk as sox and lame do, repeated
// in one process (for profiling; the comparison with sox and lame times whole
// processes through audio_work).

#include "BenchTake.h"

#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundFile.h"
#include "audio/dsp/Edits.h"
#include "audio/dsp/Levels.h"
#include "audio/dsp/Silence.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <optional>

using namespace orv::audio;

namespace {

// 1 % of full scale, as the sox chain's silence threshold.
constexpr int kThreshold = 328;

std::string outPath(const char *name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// The take, or no sound with the benchmark marked as failed.
std::optional<Sound> load(benchmark::State &state)
{
    auto sound = readSoundFile(bench::benchTakePath());
    if (!sound) {
        state.SkipWithError(qPrintable(sound.reason()));
        return std::nullopt;
    }
    return std::move(sound).value();
}

bool written(benchmark::State &state, const orv::Status &status)
{
    if (!status)
        state.SkipWithError(qPrintable(status.reason()));
    return status.ok();
}

void report(benchmark::State &state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(bench::kTakeSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadAndPeaks(benchmark::State &state)
{
    for (auto _ : state) {
        auto sound = load(state);
        if (!sound)
            return;
        const PeakCache peaks = buildPeakCache(*sound, 256);
        benchmark::DoNotOptimize(peakLevels(peaks));
    }
    report(state);
}

void BM_TrimNormalizeResampleExport(benchmark::State &state)
{
    const std::string out = outPath("orvane_bench_chain.wav");
    for (auto _ : state) {
        auto sound = load(state);
        if (!sound)
            return;
        cropToFrames(*sound, audibleRange(*sound, kThreshold));
        normalizeFrames(*sound, {0, sound->frames()}, 100.0 * std::pow(10.0, -0.5 / 20.0));
        if (!written(state, writeWavFile(out, *sound, {44100, 0, SampleFormat::Pcm16})))
            return;
    }
    std::filesystem::remove(out);
    report(state);
}

void BM_Mp3Cbr128Export(benchmark::State &state)
{
    const std::string out = outPath("orvane_bench.mp3");
    for (auto _ : state) {
        auto sound = load(state);
        if (!sound || !written(state, writeMp3File(out, *sound, {0, 0, 128})))
            return;
    }
    std::filesystem::remove(out);
    report(state);
}

} // namespace

BENCHMARK(BM_LoadAndPeaks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrimNormalizeResampleExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mp3Cbr128Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
