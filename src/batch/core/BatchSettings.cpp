/*
 * Loads and saves the batch window's settings as three admin rows of the settings database.
 * loadBatchSettings reads all three rows first and then converts the checked columns through small
 * helpers that return Result values, stopping at the first bad column. Text columns fall back to
 * "0" when NULL, and list columns become empty optionals when NULL or empty. saveBatchSettings
 * writes the same columns back, with numbers as decimal text and absent list texts as empty
 * strings, in a single updateAdminRows call.
 */
#include "batch/core/BatchSettings.h"

namespace orv::batch {

namespace {

using shell::AdminAssignment;
using shell::AdminRow;

// Builds the location prefix of every error message: a row numbered 12 and column 4 give "Settings
// row 12, column F4".
QString where(const AdminRow &row, int column)
{
    return QStringLiteral("Settings row %1, column F%2").arg(row.number()).arg(column);
}

QString textOr(const AdminRow &row, int column, const QString &fallback)
{
    const auto &value = row.field(column);
    // Only NULL takes the fallback; an empty string is kept as it is.
    return value ? *value : fallback;
}

// A whole number from `lowest` to `highest`; `fallback` for NULL when given.
Result<int> wholeNumber(const AdminRow &row, int column, int lowest, int highest,
                        std::optional<int> fallback)
{
    const auto &value = row.field(column);
    if (!value) {
        if (fallback)
            return *fallback;
        return fail(where(row, column) + QStringLiteral(" holds no value."));
    }
    bool ok = false;
    // Trimming lets " 2 " pass. Text such as "1.5" or an empty but non-NULL field leaves ok false,
    // so it fails with the range message rather than "holds no value".
    const int number = value->trimmed().toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return fail(QStringLiteral("%1 holds \"%2\", not a number from %3 to %4.")
                        .arg(where(row, column), *value, QString::number(lowest), QString::number(highest)));
    return number;
}

// Check boxes accept 0, 1 or 2, and a NULL field reads as 0.
Result<int> checkValue(const AdminRow &row, int column) { return wholeNumber(row, column, 0, 2, 0); }

Result<int> optionIndex(const AdminRow &row, int column, int count)
{
    // Option indexes have no fallback, so NULL is an error. With a count of 4 the accepted indexes
    // are 0 to 3, and "4" fails.
    return wholeNumber(row, column, 0, count - 1, std::nullopt);
}

std::optional<QString> listText(const AdminRow &row, int column)
{
    const auto &value = row.field(column);
    // An empty text counts as NULL, so an absent list text saved as "" loads back as absent.
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

QString number(int value) { return QString::number(value); }

} // namespace

Result<BatchSettings> loadBatchSettings(const shell::SettingsDb &db)
{
    BatchSettings s;
    // All three rows are read before any column is checked; the first missing row's error is
    // returned.
    auto silence = db.readAdmin(kSilenceRow);
    if (!silence)
        return silence.error();
    auto normalize = db.readAdmin(kNormalizeRow);
    if (!normalize)
        return normalize.error();
    auto output = db.readAdmin(kOutputRow);
    if (!output)
        return output.error();

    Error error;
    // read stores the value and returns true, or keeps the error and returns false. The || chain
    // below stops at the first failure, and that error is the one returned.
    auto read = [&error](int &target, Result<int> value) {
        if (!value) {
            error = value.error();
            return false;
        }
        target = *value;
        return true;
    };
    if (!read(s.silenceEnds, checkValue(*silence, 3)) || !read(s.cutEnd, checkValue(*silence, 4)) ||
        !read(s.normalize, checkValue(*normalize, 3)) || !read(s.hissFilter, checkValue(*normalize, 5)) ||
        !read(s.convert, checkValue(*output, 3)) ||
        !read(s.format, optionIndex(*output, 4, kFormatCount)) ||
        !read(s.frequency, optionIndex(*output, 5, kFrequencyCount)) ||
        !read(s.sampleFormat, optionIndex(*output, 6, kSampleFormatCount)) ||
        !read(s.channel, optionIndex(*output, 7, kChannelCount)))
        return error;

    // Text columns are not checked here; they keep whatever was typed.
    s.setSilenceStart = textOr(*silence, 5, "0");
    s.setSilenceEnd = textOr(*silence, 6, "0");
    s.silencedB = textOr(*silence, 7, "0");
    s.cutEndMs = textOr(*silence, 8, "0");
    s.cutStartMs = textOr(*silence, 9, "0");
    s.normdB = textOr(*normalize, 4, "0");
    s.bitRate = listText(*output, 8);
    s.codec = listText(*output, 9);
    s.codecFormat = listText(*output, 10);
    return s;
}

Status saveBatchSettings(const shell::SettingsDb &db, const BatchSettings &s)
{
    const std::vector<AdminAssignment> silence{
        {3, number(s.silenceEnds)},   {4, number(s.cutEnd)},   {5, s.setSilenceStart},
        {6, s.setSilenceEnd},         {7, s.silencedB},        {8, s.cutEndMs},
        {9, s.cutStartMs}};
    const std::vector<AdminAssignment> normalize{
        {3, number(s.normalize)}, {4, s.normdB}, {5, number(s.hissFilter)}};
    // value_or(QString()) stores an absent list text as an empty string, which listText reads back
    // as absent.
    const std::vector<AdminAssignment> output{
        {3, number(s.convert)},      {4, number(s.format)},       {5, number(s.frequency)},
        {6, number(s.sampleFormat)}, {7, number(s.channel)},
        {8, s.bitRate.value_or(QString())}, {9, s.codec.value_or(QString())},
        {10, s.codecFormat.value_or(QString())}};
    // All three rows go in one call, each as its row number with its column assignments.
    return db.updateAdminRows({{kSilenceRow, silence}, {kNormalizeRow, normalize}, {kOutputRow, output}});
}

} // namespace orv::batch
