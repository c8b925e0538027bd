/*
 * Returns the take the audio benchmarks load: the ORV_BENCH_WAV path when that is set and not
 * empty, else a WAV in the temporary folder that is generated on the first call and reused by
 * later runs.
 */
#include "BenchTake.h"

#include "audio/codec/SoundFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace orv::audio::bench {

std::string benchTakePath()
{
    if (const char *given = std::getenv("ORV_BENCH_WAV"); given && *given)
        return given;
    const std::string path =
        (std::filesystem::temp_directory_path() / "orvane_bench_take_48k_stereo.wav").string();
    // An existing file is reused as it stands; its contents are not checked.
    if (std::filesystem::exists(path))
        return path;
    Sound take;
    take.sampleRate = 48000;
    take.channels = 2;
    const int64_t frames = int64_t(kTakeSeconds) * take.sampleRate;
    const int64_t quiet = 2 * take.sampleRate;
    take.samples.assign(size_t(frames * 2), 0.0f);
    uint32_t seed = 12345;
    // Noise fills the interleaved samples between the two quiet stretches: for 600 s at 48 kHz,
    // frames is 28,800,000 and quiet is 96,000, so i runs from 192,000 to 57,408,000.
    for (int64_t i = quiet * 2; i < (frames - quiet) * 2; ++i) {
        // A fixed-seed linear congruential generator makes every generated take the same; its top
        // 24 bits are scaled to [-1, 1) and then to 0.3 of full scale.
        seed = seed * 1664525u + 1013904223u;
        take.samples[size_t(i)] = 0.3f * (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f);
    }
    // A failed write is only reported, and the path is still returned.
    if (!writeWavFile(path, take, {}))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return path;
}

} // namespace orv::audio::bench
