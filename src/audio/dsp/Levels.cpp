/*
 * Measures samples in two ways: on the 0..32767 level scale the thresholds use, and as raw
 * amplitudes. It also builds the per-block min/max peak cache a waveform is drawn from. Long runs
 * are split across threads, either through inParts or buildPeakCache's own split. Each part writes
 * only its own blocks, and peakAmplitude merges partial peaks under a mutex. Channel counts 1 and
 * 2 use the template that vectorises; any other count uses the generic loop.
 */
#include "audio/dsp/Levels.h"

#include "audio/dsp/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace orv::audio {

namespace {

// Sounds from this many samples on are scanned on several threads.
constexpr size_t kParallelSamples = size_t(4) << 20;

// Min and max of each channel of a block; the channel count is fixed at compile time
// for the common cases so the loops vectorise.
template <int Channels>
void blockMinMax(const float *data, int64_t frames, float *mins, float *maxs)
{
    // Seeded from the first frame, so `frames` must be at least 1.
    float lo[Channels], hi[Channels];
    for (int c = 0; c < Channels; ++c)
        lo[c] = hi[c] = data[c];
    for (int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < Channels; ++c) {
            const float v = data[f * Channels + c];
            lo[c] = v < lo[c] ? v : lo[c];
            hi[c] = v > hi[c] ? v : hi[c];
        }
    }
    for (int c = 0; c < Channels; ++c) {
        mins[c] = lo[c];
        maxs[c] = hi[c];
    }
}

void blockMinMaxAny(const float *data, int64_t frames, int channels, float *mins, float *maxs)
{
    for (int c = 0; c < channels; ++c) {
        // Each channel takes its own pass over the block, striding by `channels`.
        float lo = data[c], hi = data[c];
        for (int64_t f = 0; f < frames; ++f) {
            const float v = data[f * channels + c];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        mins[c] = lo;
        maxs[c] = hi;
    }
}

} // namespace

int levelOf(float sample)
{
    const float level = std::fabs(sample) * float(kFullScaleLevel);
    // Example: 0.5 × 32767 = 16383.5, which lround turns into 16384. Anything at or above full
    // scale is capped at 32767.
    return level >= float(kFullScaleLevel) ? kFullScaleLevel : int(std::lround(level));
}

float amplitudeOf(int level)
{
    return float(std::clamp(level, 0, kFullScaleLevel)) / float(kFullScaleLevel);
}

std::vector<int> peakLevels(std::span<const float> samples, int channels)
{
    std::vector<int> levels(size_t(std::max(channels, 0)), 0);
    // Fewer samples than one frame give all-zero levels.
    if (channels <= 0 || samples.size() < size_t(channels))
        return levels;
    const int64_t frames = int64_t(samples.size()) / channels;
    std::vector<float> mins(static_cast<size_t>(channels)), maxs(static_cast<size_t>(channels));
    if (channels == 1)
        blockMinMax<1>(samples.data(), frames, mins.data(), maxs.data());
    else if (channels == 2)
        blockMinMax<2>(samples.data(), frames, mins.data(), maxs.data());
    else
        blockMinMaxAny(samples.data(), frames, channels, mins.data(), maxs.data());
    for (size_t c = 0; c < size_t(channels); ++c)
        levels[c] = levelOf(std::max(std::fabs(mins[c]), std::fabs(maxs[c])));
    return levels;
}

float peakAmplitude(const Sound &sound, FrameRange range)
{
    // The range is not clamped here and must lie inside the sound.
    const float *data = sound.samples.data() + range.begin * sound.channels;
    std::mutex lock;
    float peak = 0.0f;
    // Each part finds its own peak without locking; only the merge into `peak` takes the mutex.
    inParts(size_t(range.length() * sound.channels), 1, [&](size_t from, size_t to) {
        const float part = peakOf({data + from, to - from});
        std::lock_guard hold(lock);
        peak = std::max(peak, part);
    });
    return peak;
}

float peakOf(std::span<const float> samples)
{
    // In lanes, so the loop vectorises; the largest of the lanes is the same value.
    constexpr size_t kLanes = 16;
    float lanes[kLanes] = {};
    const float *x = samples.data();
    // `whole` is the largest multiple of 16 not above n; the remaining 0–15 samples are handled in
    // the loop after it.
    const size_t n = samples.size(), whole = n / kLanes * kLanes;
    for (size_t i = 0; i < whole; i += kLanes)
        for (size_t j = 0; j < kLanes; ++j) {
            const float v = std::fabs(x[i + j]);
            // A NaN compares false, so it never replaces a lane's value; that is how such a sample
            // counts as 0.
            lanes[j] = v > lanes[j] ? v : lanes[j];
        }
    float peak = 0.0f;
    for (size_t i = whole; i < n; ++i) {
        const float v = std::fabs(x[i]);
        peak = v > peak ? v : peak;
    }
    for (float lane : lanes)
        peak = lane > peak ? lane : peak;
    return peak;
}

void scaleClipped(std::span<float> samples, float gain)
{
    for (float &s : samples)
        s = std::clamp(s * gain, -1.0f, 1.0f);
}

PeakCache buildPeakCache(const Sound &sound, int64_t framesPerBlock,
                         const std::function<bool(int percent)> &progress)
{
    PeakCache cache;
    cache.channels = sound.channels;
    // A block size below 1 becomes 1 so the block count below never divides by zero.
    cache.framesPerBlock = std::max<int64_t>(framesPerBlock, 1);
    cache.frames = sound.frames();
    if (cache.frames == 0 || cache.channels <= 0)
        return cache;
    const int ch = cache.channels;
    // Rounds up, so a partial last block counts. For example, 1000 frames of 256 gives 4 blocks,
    // the last holding 232 frames.
    const int64_t blocks = (cache.frames + cache.framesPerBlock - 1) / cache.framesPerBlock;
    cache.minima.resize(size_t(blocks * ch));
    cache.maxima.resize(size_t(blocks * ch));

    // Blocks [first, last); the first part reports progress for the whole, as the
    // parts move at the same pace.
    std::atomic<bool> stopped = false;
    auto scan = [&](int64_t first, int64_t last, bool reports) {
        const int64_t reportEvery = std::max<int64_t>((last - first) / 100, 1);
        for (int64_t b = first; b < last && !stopped; ++b) {
            const int64_t frame = b * cache.framesPerBlock;
            // The last block may be short, and n is its actual frame count.
            const int64_t n = std::min(cache.framesPerBlock, cache.frames - frame);
            const float *data = sound.samples.data() + frame * ch;
            float *mins = cache.minima.data() + b * ch;
            float *maxs = cache.maxima.data() + b * ch;
            if (ch == 1)
                blockMinMax<1>(data, n, mins, maxs);
            else if (ch == 2)
                blockMinMax<2>(data, n, mins, maxs);
            else
                blockMinMaxAny(data, n, ch, mins, maxs);
            // Progress is reported about every 1 % of this part's blocks. A false answer sets the
            // shared flag, which ends every part's loop at its next block.
            if (reports && progress && (b - first) % reportEvery == 0 &&
                !progress(int((b - first) * 100 / (last - first))))
                stopped = true;
        }
    };
    const int parts = sound.samples.size() >= kParallelSamples ? std::clamp(usableCpus(), 1, 4) : 1;
    std::vector<std::thread> helpers;
    // Each helper p takes blocks [per × p, per × (p+1)), and the last helper also takes the
    // remainder. The caller's thread scans the first part and reports.
    const int64_t per = blocks / parts;
    for (int p = 1; p < parts; ++p)
        helpers.emplace_back(scan, per * p, p == parts - 1 ? blocks : per * (p + 1), false);
    scan(0, parts > 1 ? per : blocks, true);
    for (auto &t : helpers)
        t.join();
    return cache;
}

std::vector<int> peakLevels(const PeakCache &cache)
{
    std::vector<float> peaks(size_t(std::max(cache.channels, 0)), 0.0f);
    for (size_t i = 0; i < cache.minima.size(); ++i) {
        // Entries are laid out block × channels + channel, so i % channels is the channel.
        float &p = peaks[i % peaks.size()];
        p = std::max({p, std::fabs(cache.minima[i]), std::fabs(cache.maxima[i])});
    }
    std::vector<int> levels;
    for (float p : peaks)
        levels.push_back(levelOf(p));
    return levels;
}

} // namespace orv::audio
