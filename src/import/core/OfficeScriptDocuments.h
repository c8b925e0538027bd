#pragma once
// The script documents read from .docx and .xlsx files (older .doc and .xls through
// the office library's conversion), and rich texts merged with Qt's text document.

#include "import/core/ImportSource.h"

namespace orv::import {

class OfficeScriptDocuments : public ScriptDocuments {
public:
    Result<WordTables> readWordTable(const QString &path, int number) override;
    Result<QStringList> sheetNames(const QString &path) override;
    Result<std::unique_ptr<SourceTable>> readExcelSheet(const QString &path, const QString &sheet) override;
    QString mergeRichText(const QString &first, const QString &second, bool blankLine) override;
};

} // namespace orv::import
