#pragma once
// Reading and writing the Office documents a script comes from or goes to: the tables
// of a Word document, the sheets of an Excel workbook, the speaker notes of a
// PowerPoint presentation; writing one Word table and one Excel sheet.
//
// Every read opens the file itself (no office program runs), holds what it read in
// memory and leaves the file untouched. Older .doc/.xls/.ppt files are converted with
// LibreOffice when it is installed. Every failure is a readable reason naming the file.
//
// A cell comes as plain text and as rich text: Qt's HTML (what QTextDocument::toHtml
// writes), empty when the cell holds no characters.

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace orv::office {

class Package;

// ---------------------------------------------------------------- Word

struct WordRichText;

struct WordCell {
    // As Word's range text without the end-of-cell mark: paragraphs separated by "\r",
    // manual line breaks "\v", tabs "\t".
    QString text;
    int gridSpan = 1;             // grid columns the cell covers
    bool mergedFromAbove = false; // continues a vertical merge: reads as an empty cell

    // Word's character count of the cell's range, end-of-cell mark included: 1 = empty.
    int characterCount() const { return int(text.size()) + 1; }
    // The cell as rich text, built when asked; empty when the cell shows no characters.
    // Valid while the cell's document lives.
    QString html() const;
    // The stretches of one format in that rich text: adjacent runs of one format are one.
    int runCount() const;

private:
    friend class DocxBodyReader;
    const WordRichText *m_rich = nullptr;
    QString m_shown;          // the characters as shown ("\v" for a line break), paragraphs not separated
    int m_firstParagraph = 0; // into the document's rich text
    int m_paragraphCount = 0;
};

class WordTable {
public:
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; } // columns of the table's grid
    int cellCount(int row) const;                 // cells in a row (a spanned cell counts once)
    // 1-based, counting cells as Word does; null when the row has no such cell.
    const WordCell *cell(int row, int column) const;

private:
    friend class DocxBodyReader;
    std::vector<std::vector<WordCell>> m_rows;
    int m_columns = 0;
};

// How automatic list numbers read: as literal text (as after converting them to
// text), or only in the rich text, as a copy of the cell shows them.
enum class ListNumbers { AsText, RichTextOnly };

class WordDocument {
public:
    static Result<WordDocument> open(const QString &path, ListNumbers numbers = ListNumbers::RichTextOnly);

    // The tables of the body in order; nested tables and tables in text boxes are not counted.
    int tableCount() const { return int(m_tables.size()); }
    const WordTable *table(int number) const; // 1-based; null when there is none

private:
    friend class DocxBodyReader;
    std::vector<WordTable> m_tables;
    std::shared_ptr<WordRichText> m_rich;
};

// ---------------------------------------------------------------- Excel

struct RichCell {
    QString text; // as the cell shows it (number format applied); "\n" between lines
    QString html;
};

struct UsedRange {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0; // 1-based; 0 when the sheet is empty
};

struct SheetData;

class Worksheet {
public:
    const QString &name() const;
    // Rows and columns from 1. Empty: no value, or a text value "".
    bool isEmpty(int row, int column) const;
    // The cell's value converted to text: numbers as plain decimals (12, 1.5, 1E+15),
    // True/False, dates and errors as shown, text as stored.
    QString valueText(int row, int column) const;
    // The text as the cell shows it, through its number format.
    QString displayText(int row, int column) const;
    RichCell richCell(int row, int column) const;
    UsedRange usedRange() const;

private:
    friend class XlsxReader;
    std::shared_ptr<const SheetData> m_data;
};

struct WorkbookData;

class Workbook {
public:
    // The shared string table is read on a thread of its own while the first sheet asked
    // for is parsed: a table that cannot be read is reported by sheet() and sheetAt().
    static Result<Workbook> open(const QString &path);

    QStringList sheetNames() const; // worksheets in workbook order (chart sheets left out)
    Result<Worksheet> sheet(const QString &name) const; // name compared without regard to case
    Result<Worksheet> sheetAt(int index) const;         // 0-based, in workbook order

private:
    friend class XlsxReader;
    std::shared_ptr<WorkbookData> m_data;
};

// ---------------------------------------------------------------- PowerPoint

class Presentation {
public:
    static Result<Presentation> open(const QString &path);

    int slideCount() const { return int(m_notes.size()); } // in presentation order, hidden slides included
    // The texts of the notes page's shapes that hold text, in shape order; paragraphs
    // separated by "\r", line breaks "\v". Empty when the slide has no notes page.
    QStringList notesTexts(int slide) const; // 1-based

private:
    friend class PptxReader;
    std::vector<QStringList> m_notes;
};

// ---------------------------------------------------------------- writers

// A .docx holding one table, one row per entry (the first is the header), plain text
// cells ("\r\n", "\r" or "\n" start a new paragraph, "\t" a tab, "\v" a line break).
// Written to a temporary file beside `path` and renamed over it.
Status writeDocxTable(const QString &path, const std::vector<QStringList> &rows);

struct XlsxSheetLayout {
    QString sheetName = QStringLiteral("Sheet1");
    std::vector<double> columnWidths; // in Excel's character units; <= 0 keeps the default
    bool leftTopWrapped = true;       // every cell aligned left and top, text wrapped
};

// A .xlsx with one sheet; every value is written as text, so "0012" stays "0012".
// Written to a temporary file beside `path` and renamed over it.
Status writeXlsxSheet(const QString &path, const std::vector<QStringList> &rows,
                      const XlsxSheetLayout &layout = {});

} // namespace orv::office
