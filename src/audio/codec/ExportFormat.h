#pragma once
// The export settings an editor keeps (format, sample formats, MP3 bit rate, codec
// choice) and the one export that applies them.

#include "audio/base/Sound.h"
#include "audio/codec/EditedTake.h"
#include "base/Result.h"

#include <string>

namespace orv::audio {

enum class ExportFormat { Wav = 1, Mp3 = 2, CodecWav = 7, Aiff = 8 };

struct ExportSettings {
    int exportFormat = int(ExportFormat::Wav);
    int wavSampleFormat = int(SampleFormat::Pcm16); // 0..4: 8, 16, 24, 32 bit, 32-bit float
    int aiffSampleFormat = 2;                       // 0, 2, 3, 4, 5: 8, 16, 24, 32 bit, float
    int mp3EncodeMode = 1;                          // 1 = constant bit rate, the only mode
    double mp3CbrBitrate = 128000.0;                // bit/s
    int codecIndex = 0;                             // into wavCodecs()
    int codecFormatIndex = 0;
    // Above 0: the written sound's peak in percent of full scale (at most 100), set after
    // any change of rate or channels, which moves the peak of a normalised sound.
    double peakPercent = 0.0;
};

// Writes `sound` to `path` as the settings say. Rate and channels of 0 keep the sound's
// own; a codec format fixes both itself.
Status exportSound(const std::string &path, const Sound &sound, int sampleRate, int channels,
                   const ExportSettings &settings);

// The same export of a take edited on file, giving the same file byte for byte. Plain
// WAV and AIFF are written block by block (with a peak to set after a change of rate
// or channels, from the converted sound held in memory); MP3 and compressed WAV from
// the take held in memory.
Status exportTake(const std::string &path, EditedTake &take, int sampleRate, int channels,
                  const ExportSettings &settings);

} // namespace orv::audio
