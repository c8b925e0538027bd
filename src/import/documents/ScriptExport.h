#pragma once
// The recorded script written back to a Word table or an Excel sheet: one row per
// Script line in Sort order with its file name, text and comments as plain text, tag,
// duration and import marks, under a header row.

#include "base/Result.h"
#include "shell/core/SettingsDb.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orv::import {

enum class ExportFormat { Word = 0, Excel = 1 };

// "<script name without its extension>_As_Recorded.docx" (or ".xlsx").
QString exportFileName(const QString &scriptName, ExportFormat format);

// A stored Content or Comments value as plain text, paragraphs separated by CR LF.
// Plain text (a slide's notes) is kept as it is.
QString exportPlainText(const QString &stored);

// The header row and one row per line; `progress` hears of each line (index from 1).
std::vector<QStringList> exportRows(const std::vector<shell::ScriptLine> &lines,
                                   const std::function<void(int, const QString &)> &progress = {});

// Writes the lines (as read from the Script table) to `path`: a temporary file beside
// it, renamed into place, so a failed export leaves any earlier file whole.
Status writeScriptExport(const std::vector<shell::ScriptLine> &lines, const QString &path, ExportFormat format,
                         const std::function<void(int, const QString &)> &progress = {});

} // namespace orv::import
