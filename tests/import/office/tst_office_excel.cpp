// Excel sheets read as Excel shows them: sheet order and lookup, values through their
// number formats, strings of every kind, empty cells and the used range.

#include "import/office/Office.h"

#include "HostilePackages.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::office;

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function that returns void.
// The reason is read only when the open failed.
Workbook openFixture(const char *name)
{
    auto wb = Workbook::open(orv::test::fixturePath(QStringLiteral("office/") + QLatin1String(name)));
    EXPECT_TRUE(wb.ok()) << (wb.ok() ? "" : wb.reason());
    return std::move(*wb);
}

// Looks a worksheet up by name, with the same EXPECT pattern as above, and returns it by value.
Worksheet sheetOf(const Workbook &wb, const char *name)
{
    auto sheet = wb.sheet(QLatin1String(name));
    EXPECT_TRUE(sheet.ok()) << (sheet.ok() ? "" : sheet.reason());
    return *sheet;
}

} // namespace

TEST(OfficeExcel, ListsWorksheetsInWorkbookOrderAndFindsThemWithoutCase)
{
    const Workbook wb = openFixture("excel_values.xlsx");
    EXPECT_EQ(wb.sheetNames(), QStringList({"Zeta", "Values", "Gaps"})); // the chart sheet is left out
    // A lowercase lookup finds the sheet, and name() returns the name as the workbook spells it.
    EXPECT_EQ(sheetOf(wb, "values").name(), "Values");
    // Sheets are indexed from 0 here, while rows and columns start at 1. Index 0 is "Zeta", the
    // first name listed.
    EXPECT_EQ(wb.sheetAt(0)->valueText(1, 1), "first sheet");
    // "Chart" is the chart sheet left out of the names, so looking it up fails with a reason
    // naming the file.
    const auto missing = wb.sheet("Chart");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.reason().contains("excel_values.xlsx"));
}

TEST(OfficeExcel, ValuesShowThroughTheirNumberFormats)
{
    const Workbook wb = openFixture("excel_values.xlsx");
    const Worksheet s = sheetOf(wb, "Values");
    // shown is the text after the cell's number format and value is the plain value. For example,
    // 1234567.891 with separators and two decimals shows as 1,234,567.89, and 0.256 as a whole
    // percent shows as 26%. A boolean's value is True but shows as TRUE, and in General a
    // fifteen-digit integer shows with six significant digits.
    struct Case { int row; const char *shown; const char *value; };
    const Case cases[] = {
        {1, "text", "text"},
        {2, "12", "12"},
        {3, "1.5", "1.5"},
        {4, "3.14", "3.14159"},
        {5, "1,234,567.89", "1234567.891"},
        {6, "26%", "0.256"},
        {7, "25.68%", "0.25678"},
        {8, "3/14/2024", "3/14/2024"}  /* id 14: the short date */,
        {9, "3/14/2024 12:00", "3/14/2024 12:00"},
        {10, "18:00:00", "18:00:00"},
        {11, "14/03/2024", "14/03/2024"},
        {12, "0012", "0012"},
        {13, "TRUE", "True"},
        {14, "#N/A", "#N/A"},
        {15, "one\ntwo", "one\ntwo"},
        {16, "1.23457E+14", "123456789012345"},
        {17, "-2.50", "-2.5"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(s.displayText(c.row, 2), QString::fromUtf8(c.shown)) << "row " << c.row;
        EXPECT_EQ(s.valueText(c.row, 2), QString::fromUtf8(c.value)) << "row " << c.row;
        EXPECT_FALSE(s.isEmpty(c.row, 2)) << "row " << c.row;
    }
    EXPECT_TRUE(s.isEmpty(1, 4)); // formatted but holding nothing
    // Row 99 lies past the sheet's last row (17), so it is empty and its rich HTML is empty too.
    EXPECT_TRUE(s.isEmpty(99, 1));
    EXPECT_EQ(s.richCell(99, 1).html, QString());
}

TEST(OfficeExcel, UsedRangeEndsAtTheLastUsedRowWhereverItStarts)
{
    const Workbook wb = openFixture("excel_values.xlsx");
    // The range starts at the first used row and column (row 4, column B), not at A1.
    const UsedRange gaps = sheetOf(wb, "Gaps").usedRange();
    EXPECT_EQ(gaps.firstRow, 4);
    EXPECT_EQ(gaps.lastRow, 10);
    EXPECT_EQ(gaps.firstColumn, 2);
    EXPECT_EQ(gaps.lastColumn, 3);
    EXPECT_EQ(sheetOf(wb, "Values").usedRange().lastRow, 17);
}

TEST(OfficeExcel, SharedAndRichStringsKeepTheirRuns)
{
    const Workbook wb = openFixture("excel_rich.xlsx");
    const Worksheet s = sheetOf(wb, "Rich");
    EXPECT_EQ(s.valueText(1, 1), "plain bold blue");
    const RichCell rich = s.richCell(1, 1);
    EXPECT_EQ(rich.text, "plain bold blue");
    EXPECT_TRUE(rich.html.contains("font-weight:700;\">bold</span>")) << rich.html.toStdString();
    EXPECT_TRUE(rich.html.contains("color:#0000ff;\">blue</span>")) << rich.html.toStdString();
    // B1 takes its 14pt bold from the cell's own font, not from runs in the string.
    const RichCell cellFont = s.richCell(1, 2);
    EXPECT_TRUE(cellFont.html.contains("font-size:14pt;")) << cellFont.html.toStdString();
    EXPECT_TRUE(cellFont.html.contains("font-weight:700;"));
}

TEST(OfficeExcel, RowsAndCellsWrittenOutOfOrderReadInPlace)
{
    auto wb = Workbook::open(orv::test::fixturePath("office/excel_unordered.xlsx"));
    ASSERT_TRUE(wb.ok()) << wb.reason();
    auto sheet = wb->sheetAt(0);
    ASSERT_TRUE(sheet.ok()) << sheet.reason();
    const UsedRange used = sheet->usedRange();
    EXPECT_EQ(used.firstRow, 2);
    EXPECT_EQ(used.lastRow, 9);
    EXPECT_EQ(used.firstColumn, 1);
    EXPECT_EQ(used.lastColumn, 3);
    // Cells inside the used range that hold nothing show empty, as do (10,1) and (1,1) outside it.
    const struct { int row, column; const char *text; } cells[] = {
        {2, 1, "two A"}, {2, 2, ""}, {2, 3, "two C"}, {3, 1, ""}, {5, 2, "five"}, {9, 1, "nine"}, {10, 1, ""}, {1, 1, ""},
    };
    for (const auto &c : cells)
        EXPECT_EQ(sheet->displayText(c.row, c.column), QString(c.text)) << c.row << "," << c.column;
}

// A shared string or a cell written the common way (one text in the item, one value in
// the cell) reads as the same item written with a comment after it, which is read
// element by element.
TEST(OfficeExcel, CommonItemsReadAsTheirSpelledOutForm)
{
    // item is a shared string item, cell is a cell's value markup, and value is the expected
    // valueText. An empty <v> reads as 0, and 1e3 reads as 1000.
    const struct { std::string item, cell, value; } cases[] = {
        {"<t>plain</t>", R"(<v>1.5</v>)", "1.5"},
        {"<t>a &amp; b &lt;c&gt; &quot;d&quot;</t>", R"(<v>12</v>)", "12"},
        {R"(<t xml:space="preserve">  kept  </t>)", R"(<v>-0.25</v>)", "-0.25"},
        {"<t>_x0041_B</t>", R"(<v>1</v>)", "1"},
        {"<t>caf&#233; &#x1F600;</t>", R"(<v>0</v>)", "0"},
        {"<t>line\none</t>", R"(<v>1e3</v>)", "1000"},
        {"<t></t>", R"(<v></v>)", "0"},
    };
    // These expected strings line up with cases by index. For example, _x0041_ decodes to A, and
    // the references decode to é and an emoji.
    const QString texts[] = {"plain", "a & b <c> \"d\"", "  kept  ", "AB", QString::fromUtf8("caf\u00e9 \U0001F600"),
                             "line\none", ""};
    QTemporaryDir dir;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const QString path = dir.filePath(QStringLiteral("book%1.xlsx").arg(i));
        // A1 and B1 point at shared strings 0 and 1, the second written with a trailing comment.
        // A2 and B2 hold the value directly, B2 with a comment too, so each row compares the
        // common form with the element-by-element form.
        ASSERT_TRUE(orv::test::hostile::writeWorkbook(
            path,
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v><!-- spelled out --></c></row>)"
            R"(<row r="2"><c r="A2">)" + c.cell + R"(</c><c r="B2">)" + c.cell + "<!-- spelled out --></c></row>",
            "<si>" + c.item + "</si><si>" + c.item + "<!-- spelled out --></si>"));
        auto wb = Workbook::open(path);
        ASSERT_TRUE(wb.ok()) << wb.reason();
        auto sheet = wb->sheetAt(0);
        ASSERT_TRUE(sheet.ok()) << sheet.reason();
        EXPECT_EQ(sheet->valueText(1, 1), texts[i]) << c.item;
        EXPECT_EQ(sheet->valueText(1, 2), texts[i]) << c.item;
        // Comparing the rich HTML as well as the text checks that both forms produce the same
        // runs.
        EXPECT_EQ(sheet->richCell(1, 1).html, sheet->richCell(1, 2).html) << c.item;
        EXPECT_EQ(sheet->valueText(2, 1), QString::fromStdString(c.value)) << c.cell;
        EXPECT_EQ(sheet->valueText(2, 2), QString::fromStdString(c.value)) << c.cell;
    }
}
