// Damaged, hostile and foreign files give a reason naming the file, never a crash.

#include "import/office/Office.h"

#include "TestSupport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::office;

namespace {

// Returns an empty string when the file opens and its reason otherwise. The flag picks the reader,
// so a good file can be tried as the other kind.
QString openError(const QString &name, bool asWorkbook)
{
    const QString path = orv::test::fixturePath("office/" + name);
    if (asWorkbook) {
        auto wb = Workbook::open(path);
        return wb.ok() ? QString() : wb.reason();
    }
    auto doc = WordDocument::open(path);
    return doc.ok() ? QString() : doc.reason();
}

} // namespace

TEST(OfficeBadFiles, EachGivesAReasonNamingTheFile)
{
    // Each case names a fixture, the reader to open it with and a phrase the reason must hold
    // besides the file name. The last two open valid files with the wrong reader.
    const struct { const char *file; bool asWorkbook; const char *reason; } cases[] = {
        {"bad_truncated.docx", false, "damaged or incomplete"},
        {"bad_not_office.docx", false, "is not a Word document"},
        {"bad_plain_zip.xlsx", true, "is not an Excel workbook"},
        {"bad_escape.docx", false, "points outside the document"},
        {"bad_huge_entry.docx", false, "too large to read safely"},
        {"bad_encrypted.docx", false, "protected by a password"},
        {"does_not_exist.docx", false, "cannot be found"},
        {"bad_xml.docx", false, "is damaged"},
        {"bad_size_lie.docx", false, "damaged or incomplete"},
        {"bad_deep_nesting.docx", false, "nests its content more than 200 levels deep"},
        {"bad_short_part.docx", false, "damaged or incomplete"},
        {"bad_checksum.docx", false, "damaged or incomplete"},
        {"excel_values.xlsx", false, "is not a Word document"}, // a workbook is no Word document
        {"word_runs.docx", true, "is not an Excel workbook"},
    };
    for (const auto &c : cases) {
        const QString reason = openError(QString::fromLatin1(c.file), c.asWorkbook);
        // An open that succeeds yields an empty reason, so both checks fail and flag a file that
        // was expected to be refused.
        EXPECT_TRUE(reason.contains(c.file)) << c.file << ": " << reason;
        EXPECT_TRUE(reason.contains(c.reason)) << c.file << ": " << reason;
    }
}

TEST(OfficeBadFiles, HugeGridSpansStayWithinWordsColumnLimit)
{
    // Three cells claiming 2^31-1 columns each once added up past what an int holds.
    auto doc = WordDocument::open(orv::test::fixturePath("office/hostile_grid_span.docx"));
    ASSERT_TRUE(doc.ok()) << doc.reason();
    const WordTable *wide = doc->table(1);
    ASSERT_NE(wide, nullptr);
    // Three cells each claim the largest span. The expected result caps each at 63.
    ASSERT_EQ(wide->cellCount(1), 3);
    EXPECT_EQ(wide->cell(1, 1)->gridSpan, 63);
    EXPECT_EQ(wide->cell(1, 1)->text, "wide");
    // The three capped spans add up to 3 × 63 = 189 columns instead of overflowing.
    EXPECT_EQ(wide->columnCount(), 3 * 63);
    EXPECT_EQ(doc->tableCount(), 2); // the table of the original body still reads
}

TEST(OfficeBadFiles, LegacyFileWithoutLibreOfficeNamesWhatToInstall)
{
    // With no office program on PATH the reason says what is needed.
    const QByteArray savedPath = qgetenv("PATH");
    // The search path is emptied only around the open and restored before any assertion. A failing
    // assertion returns early, so restoring later would leave PATH broken for the tests that
    // follow.
    qputenv("PATH", "/nonexistent");
    auto doc = WordDocument::open(orv::test::fixturePath("office/legacy_word_tables.doc"));
    qputenv("PATH", savedPath);
    ASSERT_FALSE(doc.ok());
    EXPECT_TRUE(doc.reason().contains("legacy_word_tables.doc")) << doc.reason();
    EXPECT_TRUE(doc.reason().contains("LibreOffice")) << doc.reason();
}
