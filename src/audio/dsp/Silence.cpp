#include "audio/dsp/Silence.h"

#include "audio/dsp/Levels.h"

#include <cmath>

namespace orv::audio {

namespace {

bool audibleFrame(const float *frame, int channels, float limit)
{
    for (int c = 0; c < channels; ++c)
        if (std::fabs(frame[c]) > limit)
            return true;
    return false;
}

} // namespace

FrameRange audibleRange(const Sound &sound, int threshold)
{
    const float limit = amplitudeOf(threshold);
    const int ch = sound.channels;
    const float *data = sound.samples.data();
    const int64_t frames = sound.frames();
    int64_t first = 0;
    while (first < frames && !audibleFrame(data + first * ch, ch, limit))
        ++first;
    if (first == frames)
        return {0, 0};
    int64_t last = frames - 1;
    while (last > first && !audibleFrame(data + last * ch, ch, limit))
        --last;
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
    close(range.end);
    return runs;
}

} // namespace orv::audio
