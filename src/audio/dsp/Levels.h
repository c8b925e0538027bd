#pragma once
// Levels on the 0..32767 scale the meters and thresholds use, and the peak cache
// a waveform is drawn from.

#include "audio/base/Sound.h"
#include "audio/dsp/FrameRange.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orv::audio {

constexpr int kFullScaleLevel = 32767;

// |sample| on the 0..32767 scale, clipped at full scale.
int levelOf(float sample);
// The sample value a threshold on the 0..32767 scale stands for.
float amplitudeOf(int level);

// Peak level of each channel over interleaved frames.
std::vector<int> peakLevels(std::span<const float> samples, int channels);
// Largest |sample| of any channel inside the range.
float peakAmplitude(const Sound &sound, FrameRange range);
// Largest |sample| (a sample that is not a number counts as 0).
float peakOf(std::span<const float> samples);
// Each sample times `gain`, clipped to [-1, 1].
void scaleClipped(std::span<float> samples, float gain);

// Minimum and maximum of each channel per block of frames.
struct PeakCache {
    int channels = 0;
    int64_t framesPerBlock = 0;
    int64_t frames = 0;
    std::vector<float> minima; // [block * channels + channel]
    std::vector<float> maxima;
    int64_t blocks() const { return channels ? int64_t(minima.size()) / channels : 0; }
};

// `progress` (optional) gets whole percents as the scan goes; returning false stops it.
PeakCache buildPeakCache(const Sound &sound, int64_t framesPerBlock,
                         const std::function<bool(int percent)> &progress = {});

// Peak level of each channel from a cache (quicker than a second pass over the sound).
std::vector<int> peakLevels(const PeakCache &cache);

} // namespace orv::audio
