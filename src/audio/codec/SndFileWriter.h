#pragma once
// Shared by the WAV, AIFF and compressed-WAV exports: one libsndfile write of a
// converted sound through a temporary file.

#include "audio/base/Sound.h"
#include "audio/codec/FrameConverter.h"
#include "base/Result.h"

#include <string>

namespace orv::audio {

// The libsndfile subtype of a WAV sample format; 0 for none.
int wavSubtypeOf(SampleFormat format);
// The libsndfile subtype of an AIFF sample format by its settings index (see AiffSpec); 0 for none.
int aiffSubtypeOf(int formatIndex);

// `format` is a libsndfile major format | subtype. A rate or channel count of 0
// keeps the sound's own.
Status writeSndFile(const std::string &path, const Sound &sound, int format, int sampleRate,
                    int channels);

// The same write into an open descriptor the caller owns and closes; `path` names the
// file in messages.
Status writeSndDescriptor(int fd, const std::string &path, const Sound &sound, int format, int sampleRate,
                          int channels);

// Hands every frame of a sound to `sink`, at the file's rate and channel count.
using FrameFeed = std::function<Status(const FrameSink &sink)>;

// A sound that is not held whole in memory, written as writeSndFile writes one: `feed`
// gives its frames at `sampleRate` with `channels` channels (`channelsGiven`: asked for,
// not the sound's own, so at most 2).
Status writeSndFrames(const std::string &path, int format, int sampleRate, int channels, bool channelsGiven,
                      const FrameFeed &feed);

} // namespace orv::audio
