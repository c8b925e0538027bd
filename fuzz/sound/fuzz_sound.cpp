// The sound-file reader on arbitrary bytes: a take as the player and the editor load it.

#include "audio/codec/SoundFile.h"
#include "common/FuzzInput.h"

#include <numeric>

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = orv::fuzz::writeInput(data, size, "wav");
    auto sound = orv::audio::readSoundFile(path.toStdString());
    if (!sound)
        orv::fuzz::explain(sound.reason());
    else // every sample read is touched, so a short buffer shows
        (void)std::accumulate(sound->samples.begin(), sound->samples.end(), 0.0f);
    return 0;
}
