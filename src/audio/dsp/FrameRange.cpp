#include "audio/dsp/FrameRange.h"

#include <algorithm>
#include <utility>

namespace orv::audio {

int64_t framesForMs(const Sound &sound, int64_t ms)
{
    return ms > 0 ? ms * sound.sampleRate / 1000 : 0;
}

int64_t frameAt(const Sound &sound, int64_t ms)
{
    return std::clamp<int64_t>(framesForMs(sound, ms), 0, sound.frames());
}

int64_t msAt(const Sound &sound, int64_t frame)
{
    return sound.sampleRate > 0 ? frame * 1000 / sound.sampleRate : 0;
}

FrameRange rangeFromMs(const Sound &sound, int64_t beginMs, int64_t endMs)
{
    int64_t begin = frameAt(sound, beginMs);
    int64_t end = endMs < 0 ? sound.frames() : frameAt(sound, endMs);
    if (end < begin)
        std::swap(begin, end);
    return {begin, end};
}

} // namespace orv::audio
