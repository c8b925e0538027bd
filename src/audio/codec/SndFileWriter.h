#pragma once
// Shared by the WAV, AIFF and compressed-WAV exports: one libsndfile write of a
// converted sound through a temporary file.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <string>

namespace orv::audio {

// `format` is a libsndfile major format | subtype. A rate or channel count of 0
// keeps the sound's own.
Status writeSndFile(const std::string &path, const Sound &sound, int format, int sampleRate,
                    int channels);

// The same write into an open descriptor the caller owns and closes; `path` names the
// file in messages.
Status writeSndDescriptor(int fd, const std::string &path, const Sound &sound, int format, int sampleRate,
                          int channels);

} // namespace orv::audio
