#pragma once
// How a new recording joins the sound the recorder already holds.

#include "audio/base/Sound.h"

#include <cstdint>

namespace orv::audio {

// The codes the recorder takes for its recording modes.
enum class RecordingMode { New = 0, Append = 1, Insert = 3, Overwrite = 4 };

bool isRecordingMode(int code);

// Frames the held sound will have once `recorded` frames join it at `position`.
int64_t mergedFrames(int64_t held, int64_t recorded, RecordingMode mode, int64_t position);

// Frames a recording of `frames` at `fromRate` has once converted to `toRate` (the
// converter rounds the rates' ratio).
int64_t convertedFrames(int64_t frames, int fromRate, int toRate);

// Frames mergeTake gives, known before it runs: a take joining the held sound has
// its length at once, its samples once they are merged.
int64_t mergedTakeFrames(int64_t heldFrames, int heldRate, int64_t recordedFrames, int recordedRate, RecordingMode mode,
                         int64_t positionMs);

// The held sound after the recording. An empty held sound simply becomes the
// recording; otherwise the recording is first converted to the held sound's rate
// and channels, so the take keeps one format throughout.
Sound mergeTake(const Sound &held, const Sound &recorded, RecordingMode mode, int64_t positionMs);

} // namespace orv::audio
