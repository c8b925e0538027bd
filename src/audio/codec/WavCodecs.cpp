/*
 * Keeps the compressed WAV encoders as a fixed table and writes a sound through one of them. A
 * caller picks a codec and then one of its formats by index, both checked against the table, and
 * the write goes to writeSndFile as WAV with the codec's libsndfile subtype, at the format's rate
 * and channel count.
 */
#include "audio/codec/WavCodecs.h"

#include "audio/codec/SndFileWriter.h"

#include <sndfile.h>

namespace orv::audio {

namespace {

// One mono entry per rate, in the order given, each followed by its stereo entry when stereoToo is
// set: {8000, 11025} with stereo gives "8000 Hz, Mono", "8000 Hz, Stereo", "11025 Hz, Mono",
// "11025 Hz, Stereo".
std::vector<WavCodecFormat> formatsAt(std::initializer_list<int> rates, bool stereoToo)
{
    std::vector<WavCodecFormat> formats;
    for (int rate : rates) {
        formats.push_back({rate, 1, std::to_string(rate) + " Hz, Mono"});
        if (stereoToo)
            formats.push_back({rate, 2, std::to_string(rate) + " Hz, Stereo"});
    }
    return formats;
}

} // namespace

const std::vector<WavCodec> &wavCodecs()
{
    // Built once on the first call; a codec index and a format index select by position in these
    // lists, so reordering entries changes what an index picks.
    static const std::vector<WavCodec> codecs = {
        {"IMA ADPCM", SF_FORMAT_IMA_ADPCM, formatsAt({8000, 11025, 22050, 44100}, true)},
        {"Microsoft ADPCM", SF_FORMAT_MS_ADPCM, formatsAt({8000, 11025, 22050, 44100}, true)},
        {"GSM 6.10", SF_FORMAT_GSM610, formatsAt({8000}, false)},
        {"CCITT u-Law", SF_FORMAT_ULAW, formatsAt({8000, 11025, 22050, 44100}, true)},
        {"CCITT A-Law", SF_FORMAT_ALAW, formatsAt({8000, 11025, 22050, 44100}, true)},
    };
    return codecs;
}

Status writeCodecWavFile(const std::string &path, const Sound &sound, int codecIndex,
                         int formatIndex)
{
    const auto &codecs = wavCodecs();
    if (codecIndex < 0 || codecIndex >= int(codecs.size()))
        return fail(QStringLiteral("No encoder is selected (codec %1).").arg(codecIndex));
    const WavCodec &codec = codecs[size_t(codecIndex)];
    if (formatIndex < 0 || formatIndex >= int(codec.formats.size()))
        return fail(QStringLiteral("No format of %1 is selected (format %2).")
                        .arg(QString::fromStdString(codec.name), QString::number(formatIndex)));
    const WavCodecFormat &format = codec.formats[size_t(formatIndex)];
    return writeSndFile(path, sound, SF_FORMAT_WAV | codec.subtype, format.sampleRate,
                        format.channels);
}

} // namespace orv::audio
