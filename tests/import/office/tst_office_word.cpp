// Word tables read as Word shows them: which tables count, merged cells, the text of
// runs, breaks and symbols, list numbers, fields, hyperlinks and tracked changes.

#include "import/office/Office.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::office;

namespace {

WordDocument openFixture(const char *name, ListNumbers numbers = ListNumbers::RichTextOnly)
{
    auto doc = WordDocument::open(orv::test::fixturePath(QStringLiteral("office/") + QLatin1String(name)), numbers);
    EXPECT_TRUE(doc.ok()) << (doc.ok() ? "" : doc.reason());
    return doc.ok() ? std::move(*doc) : WordDocument();
}

QString text(const WordTable &table, int row, int column)
{
    const WordCell *cell = table.cell(row, column);
    return cell ? cell->text : QStringLiteral("<no cell>");
}

} // namespace

TEST(OfficeWord, CountsBodyTablesOnlyAndKeepsNestedTextInItsCell)
{
    const WordDocument doc = openFixture("word_tables.docx");
    ASSERT_EQ(doc.tableCount(), 2); // the nested table and the one in a text box are no lines
    const WordTable &second = *doc.table(2);
    EXPECT_EQ(second.rowCount(), 2);
    EXPECT_EQ(second.columnCount(), 3);
    EXPECT_EQ(text(second, 1, 1), "L1");
    EXPECT_EQ(text(second, 1, 2), "outer\rin1\rin2\r"); // nested paragraphs in order, then the cell's own empty one
    EXPECT_EQ(text(second, 2, 2), "Gamma");
    EXPECT_EQ(text(*doc.table(1), 2, 1), "t1b");
    EXPECT_EQ(doc.table(3), nullptr);
    EXPECT_EQ(second.cell(1, 4), nullptr);
}

TEST(OfficeWord, MergedCellsCountOnceAndContinuationsReadEmpty)
{
    const WordDocument doc = openFixture("word_merged.docx");
    const WordTable &t = *doc.table(1);
    EXPECT_EQ(t.columnCount(), 3);
    ASSERT_EQ(t.cellCount(1), 2); // the spanned cell counts once, as Word indexes cells
    EXPECT_EQ(t.cell(1, 1)->gridSpan, 2);
    EXPECT_EQ(text(t, 1, 1), "wide");
    EXPECT_EQ(text(t, 1, 2), "r0c2");
    EXPECT_EQ(text(t, 2, 1), "tall");
    EXPECT_TRUE(t.cell(3, 1)->mergedFromAbove);
    EXPECT_EQ(t.cell(3, 1)->characterCount(), 1);
    EXPECT_TRUE(t.cell(3, 1)->html().isEmpty());
    EXPECT_EQ(text(t, 3, 2), "r2c1");
}

TEST(OfficeWord, CellTextFollowsWordsRangeText)
{
    const WordDocument doc = openFixture("word_runs.docx");
    const WordTable &t = *doc.table(1);
    EXPECT_EQ(text(t, 1, 1), "plain bold italic under strike red marked big serif");
    EXPECT_EQ(text(t, 1, 2), "first\rsecond");
    EXPECT_EQ(text(t, 2, 1), "a\tb\vc");
    EXPECT_EQ(text(t, 2, 2), QString::fromUtf8("x\xce\xb1y")); // Symbol font alpha
    EXPECT_EQ(t.cell(3, 1)->characterCount(), 1);
    EXPECT_TRUE(t.cell(3, 1)->html().isEmpty());
    EXPECT_FALSE(t.cell(3, 2)->html().isEmpty());
}

TEST(OfficeWord, ListNumbersCountOverTheWholeBody)
{
    // "Before" is item 1 outside the table, so the table's items read 2. and 3.
    const WordDocument asText = openFixture("word_lists.docx", ListNumbers::AsText);
    const WordTable &t = *asText.table(1);
    EXPECT_EQ(text(t, 1, 1), "2.\tIntro");
    EXPECT_EQ(text(t, 2, 1), "3.\tMiddle");
    EXPECT_EQ(text(t, 3, 1), QString::fromUtf8("\xe2\x80\xa2\tDot"));

    const WordDocument richOnly = openFixture("word_lists.docx", ListNumbers::RichTextOnly);
    const WordCell &intro = *richOnly.table(1)->cell(1, 1);
    EXPECT_EQ(intro.text, "Intro");
    EXPECT_TRUE(intro.html().contains("2.\tIntro") || intro.html().contains("2.</span>")) << intro.html().toStdString();
}

TEST(OfficeWord, FieldsHyperlinksAndTrackedChangesReadAsShown)
{
    const WordDocument doc = openFixture("word_fields_changes.docx");
    const WordTable &t = *doc.table(1);
    EXPECT_EQ(text(t, 1, 1), "Page 7");
    EXPECT_EQ(text(t, 1, 2), "the site");
    EXPECT_EQ(text(t, 1, 3), "kept added");
    EXPECT_EQ(text(t, 2, 1), "onetwo"); // its first paragraph mark is a tracked deletion
}
