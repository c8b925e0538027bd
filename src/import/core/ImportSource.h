#pragma once
// What an import reads from a script document: a table of cells, each as rich text
// (Qt HTML) and as plain text. The document readers fill it; the import rules only
// read it, so they never depend on a document format.

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orv::import {

struct SourceCell {
    QString html;        // empty when the cell is empty
    QString plainText;

    bool isEmpty() const { return plainText.isEmpty(); }
};

// The cells of a Word table or an Excel sheet, read as the import asks for them.
class SourceTable {
public:
    virtual ~SourceTable() = default;
    virtual int rowCount() const = 0;      // the table's rows; a sheet's last used row
    virtual int columnCount() const = 0;
    // Rows and columns count from 1; a cell outside the table reads as empty.
    virtual bool isEmpty(int row, int column) const = 0;
    virtual SourceCell cell(int row, int column) const = 0;
};

// A table held in memory: rows[0] is row 1.
class MemoryTable : public SourceTable {
public:
    MemoryTable() = default;
    MemoryTable(std::vector<std::vector<SourceCell>> rows, int columns)
        : m_rows(std::move(rows)), m_columns(columns) {}

    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return m_columns; }
    bool isEmpty(int row, int column) const override { return cell(row, column).isEmpty(); }
    SourceCell cell(int row, int column) const override;

private:
    std::vector<std::vector<SourceCell>> m_rows;
    int m_columns = 0;
};

// The length of a sheet: the rows before the first row whose columns A and B are both
// empty; rows after that gap do not belong to the script. `reading` hears of each
// row of the script as the scan reads it.
int scannedRowCount(const SourceTable &sheet, const std::function<void(int row)> &reading = {});

struct WordTables {
    int tableCount = 0;
    std::unique_ptr<SourceTable> table;   // null when the document has fewer tables
};

// The script documents an import reads, and the merge of rich texts.
class ScriptDocuments {
public:
    virtual ~ScriptDocuments() = default;

    // Table `number` (from 1) of a Word document. With `listNumbersAsText` automatic
    // list numbers read as literal text; otherwise only the rich text shows them.
    virtual Result<WordTables> readWordTable(const QString &path, int number, bool listNumbersAsText) = 0;
    // The worksheet names of a workbook, in workbook order.
    virtual Result<QStringList> sheetNames(const QString &path) = 0;
    virtual Result<std::unique_ptr<SourceTable>> readExcelSheet(const QString &path, const QString &sheet) = 0;
    // Per slide of a presentation, in order: the texts of its notes page's text shapes,
    // paragraphs separated by "\r"; an empty list for a slide without notes.
    virtual Result<std::vector<QStringList>> readSlideNotes(const QString &path) = 0;

    // The first rich text followed by the second, with a blank line between them when
    // asked, as one rich text.
    virtual QString mergeRichText(const QString &first, const QString &second, bool blankLine) = 0;
};

} // namespace orv::import
