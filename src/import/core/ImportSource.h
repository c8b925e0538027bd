#pragma once
// What an import reads from a script document: a table of cells, each as rich text
// (Qt HTML) and as plain text. The document readers fill it; the import rules only
// read it, so they never depend on a document format.

#include "shell/base/Result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orv::import {

struct SourceCell {
    QString html;        // empty when the cell is empty
    QString plainText;

    bool isEmpty() const { return plainText.isEmpty(); }
};

struct SourceTable {
    std::vector<std::vector<SourceCell>> rows; // rows[0] is row 1
    int columnCount = 0;

    int rowCount() const { return int(rows.size()); }
    // Row and column count from 1; a cell outside the table reads as empty.
    const SourceCell &cell(int row, int column) const;
};

// The length of a sheet: the rows before the first row whose columns A and B are both
// empty; rows after that gap do not belong to the script.
int scannedRowCount(const SourceTable &sheet);

struct WordTables {
    int tableCount = 0;
    SourceTable table;   // the table asked for; empty when the document has fewer tables
};

// The script documents an import reads, and the merge of rich texts.
class ScriptDocuments {
public:
    virtual ~ScriptDocuments() = default;

    // Table `number` (from 1) of a Word document, list numbers read as text.
    virtual Result<WordTables> readWordTable(const QString &path, int number) = 0;
    // The worksheet names of a workbook, in workbook order.
    virtual Result<QStringList> sheetNames(const QString &path) = 0;
    virtual Result<SourceTable> readExcelSheet(const QString &path, const QString &sheet) = 0;

    // The first rich text followed by the second, with a blank line between them when
    // asked, as one rich text.
    virtual QString mergeRichText(const QString &first, const QString &second, bool blankLine) = 0;
};

} // namespace orv::import
