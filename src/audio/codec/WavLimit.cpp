/*
 * Byte arithmetic that keeps a RIFF WAV under its 32-bit size limit.
 */
#include "audio/codec/WavLimit.h"

#include <sndfile.h>

#include <algorithm>

namespace orv::audio {

int wavFrameBytes(int subtype, int channels)
{
    switch (subtype & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8: return channels;
    case SF_FORMAT_PCM_16: return 2 * channels;
    case SF_FORMAT_PCM_24: return 3 * channels;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4 * channels;
    case SF_FORMAT_DOUBLE: return 8 * channels;
    default: return 0;
    }
}

int64_t framesThatFit(int64_t fileBytes, int frameBytes, int64_t count)
{
    // A compressed subtype (0 bytes per frame) is never limited here.
    if (frameBytes <= 0)
        return count;
    // The 8 bytes the RIFF size leaves out are added back and one is kept for the pad; with 16-bit
    // stereo (4 bytes a frame) and 4294967290 bytes written, room is 12, so 3 frames fit.
    const int64_t room = kMostRiffBytes + 8 - 1 - fileBytes; // 1: the pad byte of an odd data length
    return std::clamp<int64_t>(room / frameBytes, 0, count);
}

} // namespace orv::audio
