#pragma once
// The batch window's three settings rows: BP_Silence (12), BP_Normalize (13) and
// BP_Output (14), as the window's controls show them.

#include "base/Result.h"
#include "shell/core/SettingsDb.h"

#include <QString>

#include <optional>

namespace orv::batch {

inline constexpr int kSilenceRow = 12;
inline constexpr int kNormalizeRow = 13;
inline constexpr int kOutputRow = 14;

// Check values are 0 (clear), 1 (ticked) or 2 (grey); option groups hold the index
// of the chosen option; texts are kept as typed.
struct BatchSettings {
    // BP_Silence (12)
    int silenceEnds = 0;            // F3 chSilenceEnds
    int cutEnd = 0;                 // F4 chCutEnd
    QString setSilenceStart = "0";  // F5 txbSetSilenceStart
    QString setSilenceEnd = "0";    // F6 txbSetSilenceEnd
    QString silencedB = "0";        // F7 txbSilencedB
    QString cutEndMs = "0";         // F8 txbCutEnd
    QString cutStartMs = "0";       // F9 txbCutStart

    // BP_Normalize (13)
    int normalize = 0;              // F3 chNormalize
    QString normdB = "0";           // F4 txbNormdB
    int hissFilter = 0;             // F5 chHissFilter

    // BP_Output (14)
    int convert = 0;                // F3 chConvert
    int format = 0;                 // F4 opFormat: 0 WAV, 1 MP3, 2 codec WAV, 3 AIFF
    int frequency = 4;              // F5 opFrequency: 8, 11, 22, 32, 44.1, 48, 96, 192 kHz
    int sampleFormat = 1;           // F6 opRate: 8, 16, 24, 32 bit, 32-bit float
    int channel = 0;                // F7 opChannel: mono, stereo
    // F8-F10: a stored text the lists offer is selected; nothing leaves the lists' own choice.
    std::optional<QString> bitRate;     // F8 cbxOutputCBR
    std::optional<QString> codec;       // F9 cbxCodecs
    std::optional<QString> codecFormat; // F10 cbxCodecFormats
};

inline constexpr int kFormatCount = 4;
inline constexpr int kFrequencyCount = 8;
inline constexpr int kSampleFormatCount = 5;
inline constexpr int kChannelCount = 2;

// Reads rows 12 to 14. A missing row, a check value other than 0, 1 or 2, or a missing
// or unknown option index in row 14 is an error naming the row and column.
Result<BatchSettings> loadBatchSettings(const shell::SettingsDb &db);

// Writes rows 12, 13 and 14 in one transaction.
Status saveBatchSettings(const shell::SettingsDb &db, const BatchSettings &settings);

} // namespace orv::batch
