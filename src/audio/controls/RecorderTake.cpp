#include "audio/controls/RecorderTake.h"

#include "audio/codec/SoundFile.h"

#include <algorithm>

namespace orv::audio {

bool isRecordingMode(int code)
{
    return code == 0 || code == 1 || code == 3 || code == 4;
}

int64_t mergedFrames(int64_t held, int64_t recorded, RecordingMode mode, int64_t position)
{
    position = std::clamp<int64_t>(position, 0, held);
    switch (mode) {
    case RecordingMode::New:
        return recorded;
    case RecordingMode::Append:
    case RecordingMode::Insert:
        return held + recorded;
    case RecordingMode::Overwrite:
        // Overwrite lengthens the sound only past its end. For example, with held 1000, position
        // 800 and recorded 500, the result is 1300.
        return std::max(held, position + recorded);
    }
    // Reached only for a value outside the enum's listed modes.
    return recorded;
}

int64_t convertedFrames(int64_t frames, int fromRate, int toRate)
{
    if (fromRate <= 0 || fromRate == toRate)
        return frames;
    // Rounds to the nearest frame: 1000 frames from 44100 to 48000 gives (48000000 + 22050) /
    // 44100 = 1088.
    return (frames * toRate + fromRate / 2) / fromRate;
}

namespace {
// Where the recording goes into a held sound of `heldFrames` at `heldRate`.
int64_t mergePosition(int64_t heldFrames, int heldRate, RecordingMode mode, int64_t positionMs)
{
    // Append ignores positionMs. Otherwise, milliseconds become frames at the held rate: 1500 ms
    // at 44100 Hz is 66150. A position past the end clamps to an append.
    const int64_t position = mode == RecordingMode::Append ? heldFrames : positionMs * heldRate / 1000;
    return std::clamp<int64_t>(position, 0, heldFrames);
}
} // namespace

int64_t mergedTakeFrames(int64_t heldFrames, int heldRate, int64_t recordedFrames, int recordedRate, RecordingMode mode,
                         int64_t positionMs)
{
    // Returns the recording's own frame count at its own rate, matching mergeTake's unchanged
    // copy.
    if (mode == RecordingMode::New || heldFrames == 0)
        return recordedFrames;
    const int64_t fitted = convertedFrames(recordedFrames, recordedRate, heldRate);
    return mergedFrames(heldFrames, fitted, mode, mergePosition(heldFrames, heldRate, mode, positionMs));
}

Sound mergeTake(const Sound &held, const Sound &recorded, RecordingMode mode, int64_t positionMs)
{
    if (mode == RecordingMode::New || held.empty())
        return recorded;
    // The recording is brought to the held rate and channel count, so that interleaved frames line
    // up with the held sound's width.
    const Sound fitted = recorded.sampleRate == held.sampleRate && recorded.channels == held.channels
                             ? recorded
                             : convertSound(recorded, held.sampleRate, held.channels);
    const int64_t heldFrames = held.frames();
    const int64_t position = mergePosition(heldFrames, held.sampleRate, mode, positionMs);

    Sound result;
    result.sampleRate = held.sampleRate;
    result.channels = held.channels;
    const size_t width = size_t(held.channels);
    const auto at = [&](const Sound &sound, int64_t frame) { return sound.samples.begin() + ptrdiff_t(size_t(frame) * width); };
    result.samples.reserve(size_t(mergedFrames(heldFrames, fitted.frames(), mode, position)) * width);
    result.samples.insert(result.samples.end(), held.samples.begin(), at(held, position));
    result.samples.insert(result.samples.end(), fitted.samples.begin(), fitted.samples.end());
    // Overwrite skips the held frames the recording covers, and Insert resumes at the position
    // itself. For example, with held 1000, position 200 and recorded 300, Overwrite resumes at
    // frame 500 and Insert at frame 200.
    const int64_t resume = mode == RecordingMode::Overwrite ? std::min(heldFrames, position + fitted.frames()) : position;
    result.samples.insert(result.samples.end(), at(held, resume), held.samples.end());
    return result;
}

} // namespace orv::audio
