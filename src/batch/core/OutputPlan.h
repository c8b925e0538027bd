#pragma once
// What the output options of the batch window make of an export: the encoder
// settings, the rate and channels passed to the editor, and the file extension.

#include "base/Result.h"

#include <QString>

#include <array>

namespace orv::batch {

// Export formats as the editor numbers them, by the index of the format option.
inline constexpr std::array<int, 4> kExportFormatCodes{1, 2, 7, 8};
inline constexpr std::array<int, 8> kSampleRates{8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000};
inline constexpr int kMp3HighestRateOption = 5; // 96 and 192 kHz have no MP3 rates
inline constexpr int kMp3FormatOption = 1;
inline constexpr int kCodecFormatOption = 2;

// The options as the window shows them.
struct OutputOptions {
    int format = 0;         // opFormat
    int frequency = 4;      // opFrequency
    int sampleFormat = 1;   // opRate
    int channel = 0;        // opChannel
    QString bitRateText;    // cbxOutputCBR, "128 kbps"
    int codec = 0;          // cbxCodecs position
    int codecFormat = 0;    // cbxCodecFormats position
};

struct OutputPlan {
    int exportFormat = 1;       // editor code: 1 WAV, 2 MP3, 7 codec WAV, 8 AIFF
    int wavSampleFormat = 1;    // 0..4
    int aiffSampleFormat = 2;   // 0, 2, 3, 4, 5
    double mp3Bitrate = 0;      // bit/s
    int codec = 0;
    int codecFormat = 0;
    int sampleRate = 0;         // 0: the codec format decides
    int channels = 0;
    QString extension;          // ".wav", ".mp3", ".aiff"
};

// The bit rate a list entry names ("128 kbps" gives 128000 bit/s).
Result<double> bitRateOf(const QString &entry);
// The list entry for a rate in bit/s.
QString bitRateEntry(double bitsPerSecond);

// Refused with a reason a user can read when the options cannot make a file (an MP3
// rate of 96 or 192 kHz, no bit rate chosen).
Result<OutputPlan> planOutput(const OutputOptions &options);

} // namespace orv::batch
