#include "audio/codec/ExportFormat.h"

#include "audio/codec/Mp3File.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/WavCodecs.h"
#include "audio/dsp/Levels.h"

#include <algorithm>
#include <cmath>

namespace orv::audio {

namespace {

// The rate and channels a file of these settings gets.
void outputShape(const Sound &sound, int &sampleRate, int &channels, const ExportSettings &settings)
{
    if (ExportFormat(settings.exportFormat) == ExportFormat::CodecWav) {
        const auto &codecs = wavCodecs();
        const size_t c = size_t(settings.codecIndex), f = size_t(settings.codecFormatIndex);
        if (c < codecs.size() && f < codecs[c].formats.size()) {
            sampleRate = codecs[c].formats[f].sampleRate;
            channels = codecs[c].formats[f].channels;
        }
    }
    if (sampleRate <= 0)
        sampleRate = sound.sampleRate;
    if (channels <= 0)
        channels = sound.channels;
}

void scaleToPeak(Sound &sound, double peakPercent)
{
    const float peak = peakOf(sound.samples);
    if (peak <= 0.0f)
        return;
    scaleClipped(sound.samples, float(std::min(peakPercent, 100.0) / 100.0 / double(peak)));
}

} // namespace

Status exportSound(const std::string &path, const Sound &sound, int sampleRate, int channels,
                   const ExportSettings &settings)
{
    if (sound.empty())
        return fail("There is no sound to export.");
    int rate = sampleRate, outChannels = channels;
    outputShape(sound, rate, outChannels, settings);
    if (settings.peakPercent > 0 && (rate != sound.sampleRate || outChannels != sound.channels)) {
        Sound converted = convertSound(sound, rate, outChannels);
        if (converted.empty())
            return fail(QStringLiteral("The sound could not be converted to %1 Hz.").arg(rate));
        scaleToPeak(converted, settings.peakPercent);
        ExportSettings rest = settings;
        rest.peakPercent = 0.0;
        return exportSound(path, converted, rate, outChannels, rest);
    }
    switch (ExportFormat(settings.exportFormat)) {
    case ExportFormat::Wav:
        if (settings.wavSampleFormat < 0 || settings.wavSampleFormat > 4)
            return fail(QStringLiteral("WAV sample format %1 does not exist.").arg(settings.wavSampleFormat));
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
    return fail(QStringLiteral("Export format %1 does not exist.").arg(settings.exportFormat));
}

} // namespace orv::audio
