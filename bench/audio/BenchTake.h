#pragma once
// The take the audio benchmarks work on: $ORV_BENCH_WAV when set, else a generated
// 10-minute 48 kHz stereo 16-bit WAV (2 s of silence, noise, 2 s of silence).

#include <string>

namespace orv::audio::bench {

constexpr double kTakeSeconds = 600.0;
std::string benchTakePath();

} // namespace orv::audio::bench
