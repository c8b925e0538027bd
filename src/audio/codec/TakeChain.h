#pragma once
// A take taken from its file to a finished WAV in one go: the silence at both ends
// cut, the rest normalised, converted to the output's rate and channels and written.
// The take is edited on file (EditedTake) and written block by block, as a batch run
// writes it, so a long take costs a few blocks of memory, not hundreds of megabytes.
// The result is the one loading, cropping to the audible range, normalising and
// writing the sound gives, byte for byte, and it is saved as every write is: through
// a draft that replaces the file only once complete.

#include "audio/codec/SoundFile.h"
#include "base/Result.h"

#include <string>

namespace orv::audio {

struct TakeChain {
    int threshold = 0;          // 0..32767: a frame is silent when every channel stays at or below it
    double levelPercent = 0.0;  // the peak after normalising, in % of full scale (at most 100); 0: not normalised
    WavSpec output;             // rate and channels of 0 keep the take's own
};

Status writeTakeChain(const std::string &from, const std::string &to, const TakeChain &chain);

} // namespace orv::audio
