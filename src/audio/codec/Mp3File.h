#pragma once
// MP3 export at a constant bit rate with libmp3lame.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <string>
#include <vector>

namespace orv::audio {

// The constant bit rates (kbit/s, ascending) an MP3 stream allows at this sample
// rate; empty when MP3 cannot be written at that rate.
std::vector<int> mp3CbrRates(int sampleRate);

struct Mp3Spec {
    int sampleRate = 0; // 0 = the sound's own
    int channels = 0;   // 0 = the sound's own
    int bitrateKbps = 128;
};

Status writeMp3File(const std::string &path, const Sound &sound, const Mp3Spec &spec);

} // namespace orv::audio
