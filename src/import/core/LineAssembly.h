#pragma once
// Turns the rows of one batch into Script lines: the file name (from the document,
// cleaned and made unique, or generated), the content merged from its cells, the
// comments and the import marks.

#include "import/core/BatchPlan.h"
#include "import/core/FileNaming.h"
#include "import/core/ImportSource.h"
#include "base/Result.h"
#include "shell/core/SettingsDb.h"

#include <functional>
#include <optional>
#include <vector>

namespace orv::import {

inline const QString kEmptyContent = QStringLiteral("Empty Content!");
inline const QString kNoFileName = QStringLiteral("NoFileName_");

struct LineOptions {
    int contentColumns = 1;       // N: columns 2 .. N+1 make the content
    bool commentsNeedColumn = false; // Word: comments only when the table has column N+2
    bool autoNaming = false;
    NamingFields naming;
    bool ignoreFirstRow = false;
    bool dropIllegalCharacters = true;
    int maxNameChars = -1;        // the character limit of names from the document, -1 none
    bool progressShowsNumber = false; // Excel: generated names show their number only
};

struct AssembledBatch {
    std::vector<shell::ScriptLine> lines;
    int corrections = 0;
};

using RichTextMerge = std::function<QString(const QString &, const QString &, bool)>;
// Called once per row with the row number and the progress text ("Importing File ...").
using RowProgress = std::function<void(int row, const QString &text)>;

// Generated names must be possible for every row of the batch, unique, and never a
// path: the reason when they are not.
std::optional<QString> checkGeneratedNames(const LineOptions &options, const BatchRows &rows);

AssembledBatch assembleLines(const SourceTable &table, const BatchRows &rows,
                             const LineOptions &options, const RichTextMerge &merge,
                             const RowProgress &progress = {});

} // namespace orv::import
