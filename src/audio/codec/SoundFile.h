#pragma once
// Reading sound files into memory and writing them back as WAV or AIFF.
// Every write goes to a temporary file in the target folder that is renamed into
// place only when complete, so a failed write leaves any previous file untouched.

#include "audio/base/Sound.h"
#include "base/Result.h"

#include <string>
#include <vector>

namespace orv::audio {

// WAV (every subtype libsndfile reads), AIFF, MP3 and the other formats libsndfile knows.
Result<Sound> readSoundFile(const std::string &path);
// Hands a sound's sample storage back for the next load to reuse: its pages are in
// memory already, so that load faults in nothing new. One buffer is kept at a time,
// up to 512 MB; a buffer that another sound still needs must not be given.
void recycleSamples(std::vector<float> &&samples);

struct WavSpec {
    int sampleRate = 0; // 0 = the sound's own
    int channels = 0;   // 0 = the sound's own
    SampleFormat format = SampleFormat::Pcm16;
};
Status writeWavFile(const std::string &path, const Sound &sound, const WavSpec &spec);
// Writes the WAV into an open descriptor the caller owns; `path` names it in messages.
Status writeWavDescriptor(int fd, const std::string &path, const Sound &sound, const WavSpec &spec);

// AIFF sample formats by the index the batch settings store: 0 = 8, 2 = 16, 3 = 24,
// 4 = 32 bit, 5 = 32-bit float (1 is not an AIFF format).
struct AiffSpec {
    int sampleRate = 0;
    int channels = 0;
    int formatIndex = 2;
};
Status writeAiffFile(const std::string &path, const Sound &sound, const AiffSpec &spec);

// Rate conversion with libsoxr and channel mixing: mono to stereo duplicates,
// stereo to mono averages. A rate or channel count of 0 keeps the sound's own.
Sound convertSound(const Sound &sound, int sampleRate, int channels);

} // namespace orv::audio
