// PowerPoint notes read in presentation order, and legacy files through LibreOffice.

#include "import/office/Office.h"

#include "TestSupport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::office;

TEST(OfficeNotes, SlidesComeInPresentationOrderWithTheirNotesText)
{
    auto deck = Presentation::open(orv::test::fixturePath("office/slides_notes.pptx"));
    ASSERT_TRUE(deck.ok()) << deck.reason();
    // The file holds slides One, Two, Three; the presentation lists Three, One, Two.
    ASSERT_EQ(deck->slideCount(), 3);
    EXPECT_EQ(deck->notesTexts(1), QStringList({"Third notes"}));
    EXPECT_EQ(deck->notesTexts(2), QStringList({"Hello\rsecond para"})); // the slide image adds nothing
    EXPECT_EQ(deck->notesTexts(3), QStringList());                       // no notes page
    EXPECT_EQ(deck->notesTexts(4), QStringList());
}

TEST(OfficeNotes, LegacyFilesAreReadThroughLibreOfficeWhenInstalled)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    auto doc = WordDocument::open(orv::test::fixturePath("office/legacy_word_tables.doc"));
    ASSERT_TRUE(doc.ok()) << doc.reason();
    ASSERT_GE(doc->tableCount(), 1);
    EXPECT_EQ(doc->table(1)->cell(1, 1)->text, "t1a");
    auto wb = Workbook::open(orv::test::fixturePath("office/legacy_excel_values.xls"));
    ASSERT_TRUE(wb.ok()) << wb.reason();
    EXPECT_EQ(wb->sheet("Values")->displayText(4, 2), "3.14");
}
