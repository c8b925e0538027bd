#pragma once
// Batches of one line per row: which source rows a batch covers, its label, and
// whether rows remain afterwards. Row numbers are counted from 1 as in the document.

#include "base/Result.h"

#include <QString>

#include <optional>

namespace orv::import {

inline constexpr int kMaxBatchSize = 500;
inline constexpr int kMaxSourceRow = 32767;

// A whole number typed into a box (blanks around it allowed), or nothing.
std::optional<int> wholeNumber(const QString &text);

struct BatchRows {
    int first = 0;
    int last = 0;   // already cut at the total
};

// Rows of the batch after `batchesDone` batches of `size` rows, the heading row skipped
// when `ignoreFirstRow`. Refused (with the reason) when no row of the document is left
// or the rows leave the range a source row number can have.
Result<BatchRows> planBatch(int batchesDone, int size, bool ignoreFirstRow, int totalRows);

// "Batch 2: 200 files (Rows 201-400)".
QString batchLabel(const QString &batchNumberText, int filesImported, int firstRow, int lastRow);

// Rows remain after the batch.
bool batchInProgressAfter(int totalRows, int lastRow);

// The caption of Import Next Batch while a batch import is in progress.
QString nextBatchCaption(const QString &batchNumberText, const QString &batchSizeText);

} // namespace orv::import
