// The sound-file reader on arbitrary bytes: a take as the player and the editor load it,
// and a short recording joined to it as the recorder and the editor join one.

#include "audio/codec/SoundFile.h"
#include "common/FuzzInput.h"

#include <numeric>

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = orv::fuzz::writeInput(data, size, "wav");
    auto sound = orv::audio::readSoundFile(path.toStdString());
    if (!sound) {
        orv::fuzz::explain(sound.reason());
        return 0;
    }
    // Every sample read is touched, so a short buffer shows.
    (void)std::accumulate(sound->samples.begin(), sound->samples.end(), 0.0f);
    // Then, for every fourth input by its size, 2 ms recorded at 48 kHz joins it, as an
    // appended recording or a pasted clip does: converted to the take's rate and channels,
    // which the header stated. Any clip up to a block (65,536 frames) takes the same way
    // through the converter; a short one keeps a header at the largest rate and channel
    // count from costing a thousand reads. A regression input meant for this step has a
    // size divisible by four.
    if (size % 4 != 0)
        return 0;
    orv::audio::Sound clip;
    clip.sampleRate = 48000;
    clip.samples.assign(96, 0.25f);
    const orv::audio::Sound joined = orv::audio::convertSound(clip, sound->sampleRate, sound->channels);
    (void)std::accumulate(joined.samples.begin(), joined.samples.end(), 0.0f);
    return 0;
}
