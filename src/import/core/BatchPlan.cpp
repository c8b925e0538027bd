/*
 * Works out batch imports over a script's rows. planBatch turns the count of batches done and the
 * batch size into the first and last source row. batchLabel and nextBatchCaption build the texts
 * shown for a batch, and batchInProgressAfter reports whether rows are left past the last one.
 */
#include "import/core/BatchPlan.h"

#include "import/core/FileNaming.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>

namespace orv::import {

std::optional<int> wholeNumber(const QString &text)
{
    // At most nine digits are accepted, so toInt always fits an int.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    const auto match = digits.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

Result<BatchRows> planBatch(int batchesDone, int size, bool ignoreFirstRow, int totalRows)
{
    const std::int64_t skip = ignoreFirstRow ? 1 : 0;
    // 64-bit sums keep large counts from overflowing. Example: batchesDone 1, size 200, heading
    // skipped gives first 202 and planned 401; with 350 rows the batch is rows 202 to 350.
    const std::int64_t first = std::int64_t(batchesDone) * size + 1 + skip;
    const std::int64_t planned = std::int64_t(batchesDone + 1) * size + skip;
    // Running out of rows is reported before the row limit is checked.
    if (first > totalRows)
        return fail("There are not enough files in this script to import the batch you have selected.");
    if (first > kMaxSourceRow)
        return fail("A script can hold at most 32767 rows.");
    return BatchRows{int(first), int(std::min<std::int64_t>(planned, totalRows))};
}

QString batchLabel(const QString &batchNumberText, int filesImported, int firstRow, int lastRow)
{
    return QStringLiteral("Batch %1: %2 files (Rows %3-%4)")
        .arg(batchNumberText)
        .arg(filesImported)
        .arg(firstRow)
        .arg(lastRow);
}

bool batchInProgressAfter(int totalRows, int lastRow)
{
    return totalRows > lastRow;
}

QString nextBatchCaption(const QString &batchNumberText, const QString &batchSizeText)
{
    // A number box that holds no number reads as 0, so the caption still makes sense.
    const std::int64_t next = roundHalfEven(leadingNumber(batchNumberText)) + 1;
    return QStringLiteral("Import Next Batch (%1) of %2 files").arg(next).arg(batchSizeText);
}

} // namespace orv::import
