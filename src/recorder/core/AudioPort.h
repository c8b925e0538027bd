#pragma once
// What a take session needs of the audio controls.

#include "audio/base/FrameTap.h"
#include "audio/base/PendingSound.h"
#include "audio/base/Sound.h"
#include "audio/codec/SoundFile.h"

#include <memory>
#include <optional>

namespace orv::take {

class AudioPort {
public:
    virtual ~AudioPort() = default;
    virtual bool isRecording() const = 0;
    virtual void stopRecording() = 0;        // the recording's sound becomes recordedSound()
    virtual bool isPlaying() const = 0;
    virtual void stopPlayback() = 0;
    virtual audio::SoundPtr recordedSound() const = 0;
    // The same, its length at once where its samples are still being put together.
    virtual audio::PendingSound recordedTake() const { return recordedSound(); }
    // The running recording's rate and channel count, and its frames handed on as they
    // are collected. Controls that cannot hand them on keep a recording in memory only.
    virtual std::optional<audio::WavSpec> recordingFormat() const { return std::nullopt; }
    virtual void tapRecording(std::shared_ptr<audio::FrameTap>) {}
};

} // namespace orv::take
