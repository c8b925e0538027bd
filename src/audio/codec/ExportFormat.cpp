#include "audio/codec/ExportFormat.h"

#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/WavCodecs.h"

#include <cmath>

namespace orv::audio {

Status exportSound(const std::string &path, const Sound &sound, int sampleRate, int channels,
                   const ExportSettings &settings)
{
    if (sound.empty())
        return fail("There is no sound to export.");
    switch (ExportFormat(settings.exportFormat)) {
    case ExportFormat::Wav:
        if (settings.wavSampleFormat < 0 || settings.wavSampleFormat > 4)
            return fail("WAV sample format " + std::to_string(settings.wavSampleFormat) +
                        " does not exist.");
        return writeWavFile(path, sound,
                            {sampleRate, channels, SampleFormat(settings.wavSampleFormat)});
    case ExportFormat::Mp3:
        if (settings.mp3EncodeMode != 1)
            return fail("MP3 is written at a constant bit rate only.");
        return writeMp3File(path, sound,
                            {sampleRate, channels, int(std::lround(settings.mp3CbrBitrate / 1000.0))});
    case ExportFormat::CodecWav:
        return writeCodecWavFile(path, sound, settings.codecIndex, settings.codecFormatIndex);
    case ExportFormat::Aiff:
        return writeAiffFile(path, sound, {sampleRate, channels, settings.aiffSampleFormat});
    }
    return fail("Export format " + std::to_string(settings.exportFormat) + " does not exist.");
}

} // namespace orv::audio
