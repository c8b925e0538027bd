/*
 * Adapts Word tables and Excel sheets read by the office library to SourceTable, reads slide
 * notes, and merges rich texts with QTextDocument. WordSource keeps the opened document together
 * with a pointer to one of its tables. ExcelSource keeps the worksheet and its used range. Both
 * report missing cells as empty and return a default SourceCell for them.
 */
#include "import/documents/OfficeScriptDocuments.h"

#include "import/office/Office.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace orv::import {

namespace {

class WordSource : public SourceTable {
public:
    WordSource(office::WordDocument document, int number)
        : m_document(std::move(document)), m_table(m_document.table(number)) {}

    int rowCount() const override { return m_table->rowCount(); }
    int columnCount() const override { return m_table->columnCount(); }
    bool isEmpty(int row, int column) const override
    {
        const office::WordCell *cell = m_table->cell(row, column);
        // A cell counts as empty when it is missing, continues a vertical merge from above, or has
        // no text. A merged block's text is therefore read only from its top cell.
        return !cell || cell->mergedFromAbove || cell->text.isEmpty();
    }
    SourceCell cell(int row, int column) const override
    {
        if (isEmpty(row, column))
            return {};
        const office::WordCell *cell = m_table->cell(row, column);
        return {cell->html(), cell->text};
    }

private:
    office::WordDocument m_document;
    const office::WordTable *m_table;
};

class ExcelSource : public SourceTable {
public:
    // Row and column counts are the last row and column of the used range, so they count from 1
    // even when the first rows or columns are unused.
    explicit ExcelSource(office::Worksheet sheet) : m_sheet(std::move(sheet)), m_used(m_sheet.usedRange()) {}

    int rowCount() const override { return m_used.lastRow; }
    int columnCount() const override { return m_used.lastColumn; }
    bool isEmpty(int row, int column) const override { return m_sheet.isEmpty(row, column); }
    SourceCell cell(int row, int column) const override
    {
        if (isEmpty(row, column))
            return {};
        office::RichCell rich = m_sheet.richCell(row, column);
        // A name is the cell's value as text (12, not "12.00" as a format may show it).
        QString plain = column == 1 ? m_sheet.valueText(row, column) : std::move(rich.text);
        return {std::move(rich.html), std::move(plain)};
    }

private:
    office::Worksheet m_sheet;
    office::UsedRange m_used;
};

} // namespace

Result<WordTables> OfficeScriptDocuments::readWordTable(const QString &path, int number, bool listNumbersAsText)
{
    auto document = office::WordDocument::open(
        path, listNumbersAsText ? office::ListNumbers::AsText : office::ListNumbers::RichTextOnly);
    if (!document)
        return document.error();
    WordTables tables;
    tables.tableCount = document->tableCount();
    // An out-of-range number leaves the table unset, but the table count is still returned.
    if (number >= 1 && number <= tables.tableCount)
        tables.table = std::make_unique<WordSource>(std::move(*document), number);
    return tables;
}

Result<QStringList> OfficeScriptDocuments::sheetNames(const QString &path)
{
    auto workbook = office::Workbook::open(path);
    if (!workbook)
        return workbook.error();
    return workbook->sheetNames();
}

Result<std::unique_ptr<SourceTable>> OfficeScriptDocuments::readExcelSheet(const QString &path, const QString &sheet)
{
    auto workbook = office::Workbook::open(path);
    if (!workbook)
        return workbook.error();
    auto worksheet = workbook->sheet(sheet);
    if (!worksheet)
        return worksheet.error();
    // The ExcelSource is returned through a SourceTable pointer.
    return std::unique_ptr<SourceTable>(std::make_unique<ExcelSource>(std::move(*worksheet)));
}

Result<std::vector<QStringList>> OfficeScriptDocuments::readSlideNotes(const QString &path)
{
    auto presentation = office::Presentation::open(path);
    if (!presentation)
        return presentation.error();
    std::vector<QStringList> notes;
    notes.reserve(size_t(presentation->slideCount()));
    // Slides are numbered from 1, and each gets one list of texts in slide order.
    for (int slide = 1; slide <= presentation->slideCount(); ++slide)
        notes.push_back(presentation->notesTexts(slide));
    return notes;
}

QString OfficeScriptDocuments::mergeRichText(const QString &first, const QString &second, bool blankLine)
{
    QTextDocument document;
    document.setHtml(first);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    if (blankLine)
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertFragment(QTextDocumentFragment::fromHtml(second));
    // toHtml returns a whole HTML document even for empty input, so a merged line never has empty
    // content. That is why SplitLine::finish marks only one-row lines as empty.
    return document.toHtml();
}

} // namespace orv::import
