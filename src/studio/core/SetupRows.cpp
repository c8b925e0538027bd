/*
 * Turns settings rows into the setup page's values, reading each field by column number. A missing
 * required field gives a "no value" error and a required index out of range a "not a valid value"
 * error. Optional fields that are missing or out of range become an empty optional, so the control
 * stays as it is. Some bad values are replaced instead of refused: a non-numeric cell width
 * becomes "100" and a numeric alignment becomes "Left". The captions index the same tables whose
 * sizes bound the frequency and format checks.
 */
#include "studio/core/SetupRows.h"

#include "shell/core/Scaling.h"
#include "studio/core/Numbers.h"

#include <array>

namespace orv::studio {

namespace {

// The table's size sets the frequency field's upper bound (0..7), and frequencyCaption uses at(),
// so an index outside it throws std::out_of_range.
const std::array<const char *, 8> kFrequencies = {"8 kHz",    "11 kHz", "22 kHz", "32 kHz",
                                                  "44.1 kHz", "48 kHz", "96 kHz", "192 kHz"};
const std::array<const char *, 5> kSampleFormats = {"8 bits", "16 bits", "24 bits", "32 bits",
                                                    "32 bits floating"};

Error missing(int row, int column)
{
    return fail(QStringLiteral("Settings row %1 has no value in F%2").arg(row).arg(column));
}

Error notValid(int row, int column, const QString &text)
{
    return fail(QStringLiteral("Settings row %1 F%2 holds \"%3\", which is not a valid value")
                    .arg(QString::number(row), QString::number(column), text));
}

Result<QString> required(const shell::AdminRow &row, int column)
{
    // Only an absent field is an error; the text that is present is returned unchecked.
    const auto &value = row.field(column);
    if (!value)
        return missing(row.number(), column);
    return *value;
}

// A whole number within [low, high] that the field must hold.
Result<int> requiredIndex(const shell::AdminRow &row, int column, int low, int high)
{
    auto text = required(row, column);
    if (!text)
        return text.error();
    // For example, with range 0..2, both "2" and "2.0" give 2, while "3" or "two" give an error
    // that quotes the stored text.
    const auto number = plainWholeNumber(*text);
    if (!number || *number < low || *number > high)
        return notValid(row.number(), column, *text);
    return *number;
}

// A whole number within [low, high], else nothing (the control stays as it is).
std::optional<int> optionalIndex(const std::optional<QString> &value, int low, int high)
{
    if (!value)
        return std::nullopt;
    const auto number = plainWholeNumber(*value);
    if (!number || *number < low || *number > high)
        return std::nullopt;
    return number;
}

} // namespace

Result<CellsSetup> readSetupCells(const shell::AdminRow &row)
{
    CellsSetup cells;
    // Fields are read in column order and the first missing or bad required field ends the read,
    // so no partly filled CellsSetup is returned.
    auto width = required(row, 3);
    if (!width)
        return width.error();
    cells.cellWidth = plainNumber(*width) ? *width : QStringLiteral("100");

    auto alignment = required(row, 4);
    if (!alignment)
        return alignment.error();
    cells.cellAlignment = plainNumber(*alignment) ? QStringLiteral("Left") : *alignment;

    auto textAlignment = required(row, 6);
    if (!textAlignment)
        return textAlignment.error();
    cells.textAlignment = *textAlignment;

    // A bad number-of-cells value only leaves the option untouched, unlike the password in column
    // 8, which must hold 0..2.
    cells.numberCells = optionalIndex(row.field(7), 0, 4);

    auto password = requiredIndex(row, 8, 0, 2);
    if (!password)
        return password.error();
    cells.password = *password;

    // An absent editor field selects option 0, while a present one outside 0..2 gives nothing.
    cells.wavEditor = row.field(9) ? optionalIndex(row.field(9), 0, 2) : std::optional<int>(0);

    // Absent means backup on, "0" off and "1" on; any other text leaves the optional empty.
    if (!row.field(11))
        cells.backUpWavFile = true;
    else if (const auto state = optionalIndex(row.field(11), 0, 1))
        cells.backUpWavFile = *state == 1;

    cells.wavEditorPath = row.field(10).value_or(kWavEditorPrompt);
    return cells;
}

Result<AudioSetup> readSetupAudio(const shell::AdminRow &row)
{
    AudioSetup audio;
    // Device and channel texts are passed on as stored, with an absent field as an empty optional.
    audio.inputDevice = row.field(3);
    audio.inputChannel = row.field(4);
    audio.outputDevice = row.field(8);
    audio.outputChannel = row.field(9);

    auto frequency = requiredIndex(row, 5, 0, int(kFrequencies.size()) - 1);
    if (!frequency)
        return frequency.error();
    audio.frequency = *frequency;
    auto format = requiredIndex(row, 6, 0, int(kSampleFormats.size()) - 1);
    if (!format)
        return format.error();
    audio.sampleFormat = *format;
    auto channels = requiredIndex(row, 7, 0, 1);
    if (!channels)
        return channels.error();
    audio.channels = *channels;

    // "0-<slider>" keeps the saved volume; "1-<100 - box>" starts at the box's percentage.
    auto volume = required(row, 10);
    if (!volume)
        return volume.error();
    // The level is read after the first two characters: "1-75" gives slider 75, box text 25 and
    // volumeAsSaved false, while "0-40" gives slider 40 and keeps the saved volume. Any first
    // character other than '0' counts as the box option.
    const int level = int(leadingNumber(volume->mid(2)));
    if (level < 0 || level > 100)
        return notValid(2, 10, *volume);
    audio.volumeAsSaved = volume->startsWith(QLatin1Char('0'));
    if (!audio.volumeAsSaved)
        audio.initialVolumeText = 100 - level;
    audio.outputVolume = level;
    return audio;
}

Result<RecorderSetup> readSetupRecorder(const shell::AdminRow &row)
{
    RecorderSetup recorder;
    auto delay = required(row, 3);
    if (!delay)
        return delay.error();
    // Read with leadingNumber rather than plainNumber, so this field is not held to the
    // plain-number rule that the index fields follow.
    recorder.autoDelay = int(leadingNumber(*delay));

    auto comments = required(row, 4);
    if (!comments)
        return comments.error();
    // Comments and TagFile are on only when the leading number is exactly 1; any other value means
    // off.
    recorder.comments = leadingNumber(*comments) == 1;
    auto tagFile = required(row, 5);
    if (!tagFile)
        return tagFile.error();
    recorder.tagFile = leadingNumber(*tagFile) == 1;

    recorder.tagWavFile = optionalIndex(row.field(6), 0, 1);
    recorder.audioClip = optionalIndex(row.field(7), 0, 1);

    // Tempo is optional: absent leaves playTempo at 0, and present must be a plain number, whose
    // fraction the int cast drops ("2.7" gives 2).
    if (const auto &tempo = row.field(8)) {
        const auto number = plainNumber(*tempo);
        if (!number)
            return notValid(7, 8, *tempo);
        recorder.playTempo = int(*number);
    }

    auto scaling = required(row, 9);
    if (!scaling)
        return scaling.error();
    // For example, "150" gives scaling 150, factor 1.5 and text "150%"; "150.6" gives 150, 1.506
    // and "151%", because the text rounds while the int truncates.
    const auto percent = plainNumber(*scaling);
    if (!percent || *percent < shell::kMinScalePercent || *percent > shell::kMaxScalePercent) // the slider's range
        return notValid(7, 9, *scaling);
    recorder.scaling = int(*percent);
    recorder.scaleFactor = *percent / 100.0;
    recorder.scalingText = QString::number(qRound(*percent)) + QLatin1Char('%');
    return recorder;
}

Result<CurrentScript> readCurrentScript(const shell::AdminRow &row)
{
    CurrentScript script;
    auto folder = required(row, 3);
    if (!folder)
        return folder.error();
    script.projectFolder = *folder;
    auto name = required(row, 4);
    if (!name)
        return name.error();
    script.scriptName = *name;
    // Folder and script name must be present; an absent resume name or batch label becomes an
    // empty string.
    script.resumeFileName = row.field(5).value_or(QString());
    script.batchLabel = row.field(6).value_or(QString());
    return script;
}

QString frequencyCaption(int index)
{
    return QString::fromLatin1(kFrequencies.at(index));
}

QString sampleFormatCaption(int index)
{
    return QString::fromLatin1(kSampleFormats.at(index));
}

QString channelCaption(int index)
{
    // Any index other than 0 gives "Stereo".
    return index == 0 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
}

QString formatSummary(int frequency, int sampleFormat, int channels)
{
    return QStringLiteral("WAV - ") + frequencyCaption(frequency) + QStringLiteral(" - ")
        + sampleFormatCaption(sampleFormat) + QStringLiteral(" - ") + channelCaption(channels);
}

} // namespace orv::studio
