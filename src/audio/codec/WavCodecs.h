#pragma once
// Compressed WAV formats offered as encoders: a fixed table of codecs, each with
// the formats it can write. A format fixes both the rate and the channel count.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <string>
#include <vector>

namespace orv::audio {

struct WavCodecFormat {
    int sampleRate;
    int channels;
    std::string name; // "8000 Hz, Mono"
};

struct WavCodec {
    std::string name;
    int subtype; // libsndfile subtype
    std::vector<WavCodecFormat> formats;
};

const std::vector<WavCodec> &wavCodecs();

Status writeCodecWavFile(const std::string &path, const Sound &sound, int codecIndex,
                         int formatIndex);

} // namespace orv::audio
