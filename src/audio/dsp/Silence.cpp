/*
 * Finds audible and silent frames by comparing each channel's |sample| with the amplitude a
 * 0..32767 threshold maps to. A frame is audible as soon as one channel exceeds the limit.
 * audibleRange trims silence from both ends. silentRuns walks a range once and collects each
 * silent stretch long enough to keep.
 */
#include "audio/dsp/Silence.h"

#include "audio/dsp/Levels.h"

#include <cmath>

namespace orv::audio {

namespace {

bool audibleFrame(const float *frame, int channels, float limit)
{
    // The check stops at the first channel over the limit; a value exactly at the limit counts as
    // silent.
    for (int c = 0; c < channels; ++c)
        if (std::fabs(frame[c]) > limit)
            return true;
    return false;
}

} // namespace

int64_t firstAudibleFrame(const float *samples, int64_t frames, int channels, float limit)
{
    for (int64_t f = 0; f < frames; ++f)
        if (audibleFrame(samples + f * channels, channels, limit))
            return f;
    return -1;
}

int64_t lastAudibleFrame(const float *samples, int64_t frames, int channels, float limit)
{
    for (int64_t f = frames - 1; f >= 0; --f)
        if (audibleFrame(samples + f * channels, channels, limit))
            return f;
    return -1;
}

FrameRange audibleRange(const Sound &sound, int threshold)
{
    const float limit = amplitudeOf(threshold);
    const int ch = sound.channels;
    const float *data = sound.samples.data();
    const int64_t first = firstAudibleFrame(data, sound.frames(), ch, limit);
    if (first < 0)
        return {0, 0};
    // The backward search starts after `first`, which is audible, so it finds at least `first`
    // itself. Its result is relative and is shifted back by `first`.
    const int64_t last = first + lastAudibleFrame(data + first * ch, sound.frames() - first, ch, limit);
    return {first, last + 1};
}

std::vector<FrameRange> silentRuns(const Sound &sound, FrameRange range, int threshold,
                                   int64_t minFrames)
{
    std::vector<FrameRange> runs;
    const float limit = amplitudeOf(threshold);
    const int ch = sound.channels;
    const float *data = sound.samples.data();
    int64_t runStart = -1;
    auto close = [&](int64_t end) {
        // `end > runStart` drops an empty run even when minFrames is 0 or below. Example: with
        // minFrames 3, silence at frames 10–12 and audible 13 give {10, 13}.
        if (runStart >= 0 && end - runStart >= minFrames && end > runStart)
            runs.push_back({runStart, end});
        runStart = -1;
    };
    for (int64_t f = range.begin; f < range.end; ++f) {
        if (audibleFrame(data + f * ch, ch, limit))
            close(f);
        else if (runStart < 0)
            runStart = f;
    }
    // A run still open at the range's end is closed there, counting only its part inside the
    // range.
    close(range.end);
    return runs;
}

} // namespace orv::audio
