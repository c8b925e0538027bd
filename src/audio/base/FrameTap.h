#pragma once
// Where a recording's frames go besides the recorder's own sound, as they come in: at
// the recording's rate and channel count, interleaved, in order, on the thread that
// collects them (which must never wait for a disk).

#include <cstdint>

namespace orv::audio {

class FrameTap {
public:
    virtual ~FrameTap() = default;
    virtual void frames(const float *samples, int64_t count) = 0;
    // The recording was stopped as asked: every frame of it was handed over. Not told
    // when it ended otherwise (the device refused or was lost).
    virtual void stopped() = 0;
};

} // namespace orv::audio
