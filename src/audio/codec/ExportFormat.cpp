/*
 * Writes a Sound or an EditedTake in one of four export formats. outputShape settles the written
 * rate and channels, a codec WAV format fixing its own, and when a peak is asked for and rate or
 * channels change, the peak is set on the converted sound before writing. exportSound sends each
 * format to its writer; exportTake streams plain WAV and AIFF from the take through a
 * FrameConverter into writeSndFrames, and hands MP3 and codec WAV to exportSound from the take
 * held in memory.
 */
#include "audio/codec/ExportFormat.h"

#include "audio/codec/Mp3File.h"
#include "audio/codec/ParallelLoad.h"
#include "audio/codec/SndFileWriter.h"
#include "audio/codec/SoundFile.h"
#include "audio/codec/WavCodecs.h"
#include "audio/dsp/Levels.h"

#include <algorithm>
#include <cmath>

#include <sndfile.h>

namespace orv::audio {

namespace {

// The rate and channels a file of these settings gets.
void outputShape(int soundRate, int soundChannels, int &sampleRate, int &channels, const ExportSettings &settings)
{
    // A codec WAV with a valid codec and format index takes that format's own rate and channels
    // over the requested ones; indices out of range leave them.
    if (ExportFormat(settings.exportFormat) == ExportFormat::CodecWav) {
        const auto &codecs = wavCodecs();
        const size_t c = size_t(settings.codecIndex), f = size_t(settings.codecFormatIndex);
        if (c < codecs.size() && f < codecs[c].formats.size()) {
            sampleRate = codecs[c].formats[f].sampleRate;
            channels = codecs[c].formats[f].channels;
        }
    }
    // Zero or below falls back to the sound's own; e.g. 0 Hz asked of a 44100 Hz sound gives
    // 44100.
    if (sampleRate <= 0)
        sampleRate = soundRate;
    if (channels <= 0)
        channels = soundChannels;
}

void scaleToPeak(std::span<float> samples, double peakPercent)
{
    const float peak = peakOf(samples);
    if (peak <= 0.0f)
        return;
    // The gain is min(percent, 100) / 100 / peak; e.g. a peak of 0.25 and 50 % give 2. Silent
    // samples are left alone, so there is no division by zero.
    scaleClipped(samples, float(std::min(peakPercent, 100.0) / 100.0 / double(peak)));
}

// The libsndfile format of a plain WAV or AIFF export; 0 for the others and for a
// sample format that does not exist (exportSound says why).
int plainFormat(const ExportSettings &settings)
{
    int subtype = 0;
    // A WAV subtype is looked up only for 0..4, the range exportSound checks; otherwise 0, so
    // exportTake goes through exportSound, which says why.
    if (ExportFormat(settings.exportFormat) == ExportFormat::Wav && settings.wavSampleFormat >= 0 &&
        settings.wavSampleFormat <= 4)
        subtype = wavSubtypeOf(SampleFormat(settings.wavSampleFormat));
    if (ExportFormat(settings.exportFormat) == ExportFormat::Aiff)
        subtype = aiffSubtypeOf(settings.aiffSampleFormat);
    if (!subtype)
        return 0;
    // Container bits OR'd with the sample subtype, the way libsndfile takes a format.
    return (ExportFormat(settings.exportFormat) == ExportFormat::Wav ? SF_FORMAT_WAV : SF_FORMAT_AIFF) | subtype;
}

// The take converted whole into `into`, then brought to the peak.
Status convertToPeak(EditedTake &take, FrameConverter &converter, double peakPercent, std::vector<float> &into)
{
    const double ratio = double(converter.outRate()) / double(take.sampleRate());
    // Reserves frames times the rate ratio plus 64 frames of slack; e.g. 480000 frames from 48000
    // to 44100 Hz reserve 441064 frames.
    sizeForLoad(into, 0, size_t(double(take.frames()) * ratio + 64) * size_t(converter.outChannels()));
    const FrameSink keep = [&](const float *frames, int64_t count) -> Status {
        into.insert(into.end(), frames, frames + count * converter.outChannels());
        return {};
    };
    // Each fed block goes through the converter into keep; finish then flushes what the resampler
    // still holds, and only then is the peak measured over the whole converted sound.
    if (Status s = take.feed([&](const float *frames, int64_t count) { return converter.push(frames, count, keep); });
        !s)
        return s;
    if (Status s = converter.finish(keep); !s)
        return s;
    scaleToPeak(into, peakPercent);
    return {};
}

} // namespace

Status exportSound(const std::string &path, const Sound &sound, int sampleRate, int channels,
                   const ExportSettings &settings)
{
    if (sound.empty())
        return fail("There is no sound to export.");
    int rate = sampleRate, outChannels = channels;
    outputShape(sound.sampleRate, sound.channels, rate, outChannels, settings);
    // The peak is set here only when rate or channels change: the converted sound is scaled, then
    // written by a second call with its own shape and no peak, so it is neither converted nor
    // scaled again.
    if (settings.peakPercent > 0 && (rate != sound.sampleRate || outChannels != sound.channels)) {
        Sound converted = convertSound(sound, rate, outChannels);
        if (converted.empty())
            return fail(QStringLiteral("The sound could not be converted to %1 Hz.").arg(rate));
        scaleToPeak(converted.samples, settings.peakPercent);
        ExportSettings rest = settings;
        rest.peakPercent = 0.0;
        return exportSound(path, converted, rate, outChannels, rest);
    }
    switch (ExportFormat(settings.exportFormat)) {
    case ExportFormat::Wav:
        if (settings.wavSampleFormat < 0 || settings.wavSampleFormat > 4)
            return fail(QStringLiteral("WAV sample format %1 does not exist.").arg(settings.wavSampleFormat));
        // The writers get the requested rate and channels, 0 included.
        return writeWavFile(path, sound,
                            {sampleRate, channels, SampleFormat(settings.wavSampleFormat)});
    case ExportFormat::Mp3:
        if (settings.mp3EncodeMode != 1)
            return fail("MP3 is written at a constant bit rate only.");
        // mp3CbrBitrate is in bit/s and the writer takes kbit/s: 128000 becomes 128.
        return writeMp3File(path, sound,
                            {sampleRate, channels, int(std::lround(settings.mp3CbrBitrate / 1000.0))});
    case ExportFormat::CodecWav:
        return writeCodecWavFile(path, sound, settings.codecIndex, settings.codecFormatIndex);
    case ExportFormat::Aiff:
        return writeAiffFile(path, sound, {sampleRate, channels, settings.aiffSampleFormat});
    }
    // Values outside the enum end here.
    return fail(QStringLiteral("Export format %1 does not exist.").arg(settings.exportFormat));
}

Status exportTake(const std::string &path, EditedTake &take, int sampleRate, int channels,
                  const ExportSettings &settings)
{
    if (take.frames() == 0)
        return fail("There is no sound to export.");
    int rate = sampleRate, outChannels = channels;
    outputShape(take.sampleRate(), take.channels(), rate, outChannels, settings);
    const bool reshaped = rate != take.sampleRate() || outChannels != take.channels();
    const int format = plainFormat(settings);
    // Format 0: MP3, codec WAV, or a WAV sample format outside 0..4, whose error exportSound
    // gives.
    if (!format) {
        // MP3 and compressed WAV are written from the whole sound.
        auto sound = take.toSound();
        if (!sound)
            return sound.error();
        const Status written = exportSound(path, *sound, sampleRate, channels, settings);
        recycleSamples(std::move(sound->samples));
        return written;
    }
    // Measuring the peak needs the whole converted sound, so it is held in memory and written in
    // slices of 65536 frames.
    if (settings.peakPercent > 0 && reshaped) {
        // The peak is set on the converted sound, as exportSound sets it.
        auto made = FrameConverter::make(take.sampleRate(), take.channels(), rate, outChannels);
        if (!made)
            return made.error();
        std::vector<float> converted;
        Status written = convertToPeak(take, *made, settings.peakPercent, converted);
        // A non-empty take that converts to nothing counts as a failed conversion, as in
        // exportSound.
        if (written && converted.empty())
            written = fail(QStringLiteral("The sound could not be converted to %1 Hz.").arg(rate));
        if (written)
            written = writeSndFrames(path, format, rate, outChannels, true, [&](const FrameSink &sink) -> Status {
                const int64_t frames = int64_t(converted.size()) / outChannels;
                for (int64_t at = 0; at < frames; at += 1 << 16)
                    if (Status s = sink(converted.data() + at * outChannels, std::min<int64_t>(1 << 16, frames - at)); !s)
                        return s;
                return {};
            });
        recycleSamples(std::move(converted));
        return written;
    }
    // The streaming path: take, converter and writer go block by block with nothing whole in
    // memory, and finish flushes the resampler's tail into the same sink. The requested values are
    // passed on; FrameConverter::make turns 0 into the take's own.
    auto made = FrameConverter::make(take.sampleRate(), take.channels(), sampleRate, channels);
    if (!made)
        return made.error();
    FrameConverter &converter = *made;
    return writeSndFrames(path, format, converter.outRate(), converter.outChannels(), channels > 0,
                          [&](const FrameSink &sink) -> Status {
        if (Status s = take.feed([&](const float *frames, int64_t count) { return converter.push(frames, count, sink); });
            !s)
            return s;
        return converter.finish(sink);
    });
}

} // namespace orv::audio
