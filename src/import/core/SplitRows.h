#pragma once
// Batches of lines split over several rows: a row whose first cell holds a name starts
// a line, the rows below it with an empty first cell carry the rest of its content
// (column 2) and comments (column 3). A batch holds a number of lines, however many
// rows they take, and stops at the row where the first line left over begins.

#include "import/core/LineAssembly.h"

namespace orv::import {

inline const QString kNoFileNameSplit = QStringLiteral("NoFileName");
inline const QString kEmptyContentWord = QStringLiteral("EmptyContent!");

struct SplitRowsOptions {
    int firstRow = 1;
    int totalRows = 0;        // counted at the first batch of the document
    int batchSize = 1;        // lines per batch
    bool blankLine = true;    // a line break between merged rows
    bool word = true;         // Word: comments only from a table of three columns or more
    bool dropIllegalCharacters = true;
};

struct SplitBatch {
    AssembledBatch assembled;
    int stopRow = 0;          // the row the next batch starts at; 0 when the source ran out
    int lastRowImported = 0;  // the batch's last row, for its label
};

SplitBatch assembleSplitRows(const SourceTable &table, const SplitRowsOptions &options,
                             const RichTextMerge &merge, const RowProgress &progress = {});

} // namespace orv::import
