/*
 * Runs one take through the chain on file: it opens the take, crops it to the range audible at the
 * chain's threshold, normalises it and exports it as WAV; the first failing step returns its
 * reason, so no later step runs.
 */
#include "audio/codec/TakeChain.h"

#include "audio/codec/EditedTake.h"
#include "audio/codec/ExportFormat.h"

namespace orv::audio {

Status writeTakeChain(const std::string &from, const std::string &to, const TakeChain &chain)
{
    auto opened = EditedTake::open(from);
    if (!opened)
        return opened.error();
    EditedTake &take = *opened;
    auto audible = take.audibleRange(chain.threshold);
    if (!audible)
        return audible.error();
    take.crop(*audible);
    if (Status s = take.normalize(chain.levelPercent); !s)
        return s;
    if (take.frames() == 0) {
        // Nothing audible: a file without sound, as writing the empty sound gives.
        Sound none;
        none.sampleRate = take.sampleRate();
        none.channels = take.channels();
        return writeWavFile(to, none, chain.output);
    }
    // Only WAV and the chain's sample format go in the settings; rate and channels are passed as
    // arguments.
    ExportSettings settings;
    settings.exportFormat = int(ExportFormat::Wav);
    settings.wavSampleFormat = int(chain.output.format);
    return exportTake(to, take, chain.output.sampleRate, chain.output.channels, settings);
}

} // namespace orv::audio
