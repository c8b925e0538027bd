/*
 * Turns the window's output options into an export plan and refuses options that cannot make a
 * file. bitRateOf and bitRateEntry convert bit-rate list entries to and from bit/s, so an entry
 * written by one reads back through the other.
 */
#include "batch/core/OutputPlan.h"

#include <QLocale>

namespace orv::batch {

namespace {

const QString kKbps = QStringLiteral(" kbps");
// AIFF numbers its sample formats without the 1 that WAV uses for 16 bits.
constexpr std::array<int, 5> kAiffSampleFormats{0, 2, 3, 4, 5};

bool inRange(int index, size_t count) { return index >= 0 && size_t(index) < count; }

} // namespace

Result<double> bitRateOf(const QString &entry)
{
    bool ok = false;
    // The suffix's length is cut off before endsWith is checked; the check below rejects entries
    // without the suffix. "128 kbps" becomes "128", which gives 128000; "0 kbps" is refused.
    const double kbps = QLocale().toDouble(entry.left(entry.size() - kKbps.size()).trimmed(), &ok);
    if (!entry.endsWith(kKbps) || !ok || kbps <= 0)
        return fail("No MP3 bit rate is chosen.");
    return kbps * 1000.0;
}

QString bitRateEntry(double bitsPerSecond)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Without grouping, "1000 kbps" stays readable by bitRateOf; 128000 gives "128 kbps".
    return locale.toString(bitsPerSecond / 1000.0, 'g', 12) + kKbps;
}

Result<OutputPlan> planOutput(const OutputOptions &options)
{
    // Every field is range-checked, even one the chosen format ignores. The sample format must be
    // 0..4 and the channel 0 or 1.
    if (!inRange(options.format, kExportFormatCodes.size()) ||
        !inRange(options.frequency, kSampleRates.size()) ||
        !inRange(options.sampleFormat, kAiffSampleFormats.size()) || !inRange(options.channel, 2))
        return fail("The output options are incomplete.");

    OutputPlan plan;
    plan.exportFormat = kExportFormatCodes[size_t(options.format)];
    plan.sampleRate = kSampleRates[size_t(options.frequency)];
    // Channel index 0 gives 1 channel, and index 1 gives 2.
    plan.channels = options.channel + 1;
    switch (options.format) {
    case 0:
        plan.wavSampleFormat = options.sampleFormat;
        plan.extension = QStringLiteral(".wav");
        break;
    case kMp3FormatOption: {
        // Frequency indexes 6 and 7 (96 and 192 kHz) are refused.
        if (options.frequency > kMp3HighestRateOption)
            return fail("MP3 files cannot be written at 96 kHz or 192 kHz. Choose a sample rate of 48 kHz or less.");
        auto bitRate = bitRateOf(options.bitRateText);
        if (!bitRate)
            return bitRate.error();
        plan.mp3Bitrate = *bitRate;
        plan.extension = QStringLiteral(".mp3");
        break;
    }
    case kCodecFormatOption:
        // Rate and channels are set to 0 so that the codec format decides them. A negative list
        // position means no choice was made and is refused.
        plan.sampleRate = 0;
        plan.channels = 0;
        plan.codec = options.codec;
        plan.codecFormat = options.codecFormat;
        if (options.codec < 0 || options.codecFormat < 0)
            return fail("No audio encoder format is chosen.");
        plan.extension = QStringLiteral(".wav");
        break;
    // The remaining index 3 is AIFF; for example, sample format index 1 maps to AIFF code 2.
    default:
        plan.aiffSampleFormat = kAiffSampleFormats[size_t(options.sampleFormat)];
        plan.extension = QStringLiteral(".aiff");
        break;
    }
    return plan;
}

} // namespace orv::batch
