#pragma once
// The script documents read from .docx, .xlsx and .pptx files (older formats through
// the office library's conversion), and rich texts merged with Qt's text document.

#include "import/core/ImportSource.h"

namespace orv::import {

class OfficeScriptDocuments : public ScriptDocuments {
public:
    Result<WordTables> readWordTable(const QString &path, int number, bool listNumbersAsText) override;
    Result<QStringList> sheetNames(const QString &path) override;
    Result<std::unique_ptr<SourceTable>> readExcelSheet(const QString &path, const QString &sheet) override;
    Result<std::vector<QStringList>> readSlideNotes(const QString &path) override;
    QString mergeRichText(const QString &first, const QString &second, bool blankLine) override;
};

} // namespace orv::import
