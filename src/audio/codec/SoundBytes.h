#pragma once
// Sounds as WAV bytes in memory, for the clipboard.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <string>

namespace orv::audio {

// 32-bit float WAV, so a copy and paste loses nothing.
std::string wavBytes(const Sound &sound);
Result<Sound> soundFromBytes(const std::string &bytes);

} // namespace orv::audio
