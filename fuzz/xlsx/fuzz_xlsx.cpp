// The Excel reader on arbitrary bytes: every sheet, the cells of its used range as an
// import reads them (values, shown text, rich text).

#include "common/FuzzInput.h"
#include "import/office/Office.h"

#include <algorithm>

using namespace orv::office;

namespace {

// An import reads a file-name column and at most fifteen content columns.
constexpr int kRowsRead = 2000;
// These two caps bound the work on any sheet, however large a used range it claims.
constexpr int kColumnsRead = 20;

// Reads at most kRowsRead rows and kColumnsRead columns, starting at the used range's top-left
// cell.
void readSheet(const Worksheet &sheet)
{
    const UsedRange used = sheet.usedRange();
    // A first row of 0 or less counts as no used range, and the sheet is skipped.
    if (used.firstRow <= 0)
        return;
    // For example, rows 5 to 10000 are cut to min(10000, 5 + 2000 - 1) = 2004, which is 2000 rows;
    // the columns are cut the same way.
    const int lastRow = std::min(used.lastRow, used.firstRow + kRowsRead - 1);
    const int lastColumn = std::min(used.lastColumn, used.firstColumn + kColumnsRead - 1);
    for (int r = used.firstRow; r <= lastRow; ++r)
        for (int c = used.firstColumn; c <= lastColumn; ++c) {
            // An empty cell is skipped before any of its three text forms is asked for.
            if (sheet.isEmpty(r, c))
                continue;
            (void)(sheet.valueText(r, c).size() + sheet.displayText(r, c).size() + sheet.richCell(r, c).html.size());
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    orv::fuzz::keepExternalProgramsAway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Fixed relationships link the workbook to sheet1, the shared strings and the styles; the
    // other entries name those parts without text.
    auto book = Workbook::open(orv::fuzz::writePackage(data, size, "xlsx", {
        {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/workbook.xml"}, {"xl/worksheets/sheet1.xml"}, {"xl/sharedStrings.xml"}, {"xl/styles.xml"}}));
    // A refused file is no finding: its reason is reported and the run returns 0.
    if (!book) {
        orv::fuzz::explain(book.reason());
        return 0;
    }
    const QStringList names = book->sheetNames();
    // Each sheet is looked up twice, by index through sheetAt and by name through sheet(); a null
    // from sheetAt skips only the read.
    for (int i = 0; i < names.size(); ++i) {
        if (auto sheet = book->sheetAt(i))
            readSheet(*sheet);
        (void)book->sheet(names[i]);
    }
    return 0;
}
