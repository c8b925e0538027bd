// The grid model and its layouts, without a window.
#include "studio/core/GridLayout.h"
#include "studio/core/GridModel.h"
#include "studio/core/ScriptNavigator.h"
#include "studio/core/WindowCaption.h"
#include "StudioFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::studio;
using orv::studio::test::StudioFixture;

namespace {

struct GridCase {
    const char *title;
    int lineCount;
    int currentLine;              // 1-based
    std::array<const char *, 7> names;   // expected file names by cell number 0..6
    bool atBottom;
    const char *marker;
};

// Turns a number text into the fixture's padded line name, so "7" becomes "Line_00007"; any text
// that is not a number, such as "<Empty>" or "", is returned unchanged.
QString expectedName(const char *pattern)
{
    const QString text = QString::fromLatin1(pattern);
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber ? QStringLiteral("Line_") + QString::number(number).rightJustified(5, QLatin1Char('0')) : text;
}

class GridCases : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridCases, CellsAroundTheCurrentLine)
{
    const GridCase &c = GetParam();
    StudioFixture fixture;
    fixture.setScript(test::numberedLines(c.lineCount));
    ScriptNavigator navigator(fixture.db, [&] { return fixture.projectFolder; });
    // The current line goes through the same mapping, so currentLine 5 asks for "Line_00005".
    auto grid = navigator.fill(expectedName(std::to_string(c.currentLine).c_str()));
    ASSERT_TRUE(grid.ok()) << grid.reason();
    ASSERT_TRUE(grid->has_value());
    for (int cell = 0; cell < kCellCount; ++cell) {
        const QString want = expectedName(c.names[cell]);
        EXPECT_EQ((*grid)->cells[cell].fileName, want) << c.title << " cell " << cell;
        // Empty cells must hold no content and marker cells must show their marker as content; the
        // content of ordinary lines is not checked.
        if (want == kEmptyCell) {
            EXPECT_TRUE((*grid)->cells[cell].content.isEmpty()) << c.title << " cell " << cell;
        } else if (want.startsWith(QLatin1Char('<'))) {
            EXPECT_EQ((*grid)->cells[cell].content, want) << c.title << " cell " << cell;
        }
    }
    EXPECT_EQ((*grid)->atBottom, c.atBottom) << c.title;
    EXPECT_EQ((*grid)->boundaryMarker, QString::fromLatin1(c.marker)) << c.title;
}

// The cases show the marker "<Bottom of Script>" after the last line and "<Top of Script>" before
// the first, with "<Empty>" beyond them; the boundary marker is set only for the first and the
// last line.
INSTANTIATE_TEST_SUITE_P(
    Script, GridCases,
    ::testing::Values(
        GridCase{"one line", 1, 1,
                 {"<Empty>", "<Empty>", "<Bottom of Script>", "1", "<Top of Script>", "<Empty>", "<Empty>"},
                 true, "<Bottom of Script>"},
        GridCase{"first of ten", 10, 1, {"4", "3", "2", "1", "<Top of Script>", "<Empty>", "<Empty>"}, false,
                 "<Top of Script>"},
        GridCase{"second", 10, 2, {"5", "4", "3", "2", "1", "<Top of Script>", "<Empty>"}, false, ""},
        GridCase{"third", 10, 3, {"6", "5", "4", "3", "2", "1", "<Top of Script>"}, false, ""},
        GridCase{"middle", 10, 5, {"8", "7", "6", "5", "4", "3", "2"}, false, ""},
        GridCase{"second to last", 10, 9, {"<Empty>", "<Bottom of Script>", "10", "9", "8", "7", "6"}, false, ""},
        GridCase{"last", 10, 10, {"<Empty>", "<Empty>", "<Bottom of Script>", "10", "9", "8", "7"}, true,
                 "<Bottom of Script>"}));

// A fill over an empty table succeeds with no value, and a name not in the table falls back to the
// first line.
TEST(Grid, FirstFileMissingNameAndEmptyTable)
{
    StudioFixture fixture;
    ScriptNavigator navigator(fixture.db, [&] { return fixture.projectFolder; });
    auto empty = navigator.fill(kFirstFile);
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty->has_value()) << "an empty table fills nothing";

    fixture.setScript(test::numberedLines(3));
    auto first = navigator.fill(kFirstFile);
    ASSERT_TRUE(first.ok() && first->has_value());
    EXPECT_EQ((*first)->current.fileName, QStringLiteral("Line_00001"));
    auto gone = navigator.fill(QStringLiteral("No_such_line"));
    ASSERT_TRUE(gone.ok() && gone->has_value());
    EXPECT_EQ((*gone)->current.fileName, QStringLiteral("Line_00001"));
}

TEST(Grid, AlternatesAndRecordFlagsPerLayout)
{
    StudioFixture fixture;
    fixture.setScript({test::line(1, "Intro"), test::line(1.1, "Intro_Alt_10_00_00"), test::line(2, "Intro_alt_2"),
                       test::line(3, "Middle"), test::line(4, "Outro")});
    fixture.touchTake("Intro.wav");
    fixture.touchTake("TAG_Middle.wav");      // a tagged take counts as recorded
    fixture.touchTake("Outro.wav");
    ScriptNavigator navigator(fixture.db, [&] { return fixture.projectFolder; });

    auto alternate = navigator.fill(QStringLiteral("Intro_Alt_10_00_00"));
    ASSERT_TRUE(alternate.ok() && alternate->has_value());
    EXPECT_TRUE((*alternate)->isAlternate());
    auto lowerCase = navigator.fill(QStringLiteral("Intro_alt_2"));
    ASSERT_TRUE(lowerCase.ok() && lowerCase->has_value());
    // "Intro_Alt_10_00_00" counts as an alternate but "Intro_alt_2" does not, so the current line
    // of the grid below is not an alternate.
    EXPECT_FALSE((*lowerCase)->isAlternate()) << "the marker is compared with letter case";

    // Current line "Intro_alt_2": cells 4,5 = Intro_Alt, Intro; 2,1 = Middle, Outro; 6 and 0 markers.
    const GridFill &grid = **lowerCase;
    using F = FlagState;
    // Layout 0 covers all seven cells: 0 and 6 are markers, 1 Outro and 5 Intro have plain takes,
    // 2 Middle has only a TAG_ take and is still shown, and 3 and 4 have no take.
    const std::array<F, 7> seven = {F::Hidden, F::Shown, F::Shown, F::Hidden, F::Hidden, F::Shown, F::Hidden};
    EXPECT_EQ(recordFlags(0, grid), seven);
    // In layout 2 only cells 2..4 are placed, so of those only Middle in cell 2 shows its flag.
    const std::array<F, 7> three = {F::Hidden, F::Hidden, F::Shown, F::Hidden, F::Hidden, F::Hidden, F::Hidden};
    EXPECT_EQ(recordFlags(2, grid), three) << "outside the three cells the flags stay hidden";
    std::array<F, 7> keep;
    keep.fill(F::Keep);
    // With no layout given, every flag is Keep.
    EXPECT_EQ(recordFlags(std::nullopt, grid), keep);
}

TEST(Grid, TakePathsNeverLeaveTheProjectFolder)
{
    // Each of these names must be refused, or else find no take under /tmp; "Bob's line" shows
    // that an apostrophe and a space are allowed.
    for (const char *name : {"..", ".", "a/b", "", "<Empty>", "<Top of Script>"})
        EXPECT_FALSE(isUsableFileName(QString::fromLatin1(name)) && takeExists("/tmp", QString::fromLatin1(name)))
            << name;
    EXPECT_TRUE(isUsableFileName(QStringLiteral("Bob's line")));
}

// The grid asks the take core for a line's files: the same names the save writes, none
// for a name that cannot have a take, and none at the file system's root when no
// project folder is chosen.
TEST(Grid, TakePathsAreTheTakeCoresNames)
{
    // A trailing slash on the folder adds no second slash, while an empty folder, "../x" and a
    // 201-character name each give empty paths.
    const struct {
        QString folder, name, wav, tag;
    } cases[] = {
        {"/p", "Line", "/p/Line.wav", "/p/TAG_Line.wav"},
        {"/p/", "Line", "/p/Line.wav", "/p/TAG_Line.wav"},
        {"", "Line", "", ""},
        {"/p", "../x", "", ""},
        {"/p", QString(201, QLatin1Char('n')), "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(takePath(c.folder, c.name), c.wav) << c.folder << " " << c.name;
        EXPECT_EQ(tagTakePath(c.folder, c.name), c.tag) << c.folder << " " << c.name;
    }
    QTemporaryDir dir;
    QFile(dir.filePath("Line.wav")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(takeExists(dir.path() + "/", "Line"));
    EXPECT_FALSE(takeExists("", "Line"));
}

struct LayoutCase {
    int option;
    std::array<int, 7> tops;   // -1 hidden
    CellPlace comments;
};

TEST(GridLayouts, EveryLayoutPlacesItsCells)
{
    // Cell 3 is placed in every layout, and the topmost placed cell always sits at 240; option 0
    // places all seven cells and option 4 places only cell 3.
    const LayoutCase cases[] = {
        {0, {8280, 6960, 5640, 3840, 2640, 1440, 240}, {5540, 3975}},
        {1, {8160, 6720, 5280, 2880, 1560, 240, -1}, {5300, 4215}},
        {2, {-1, -1, 6600, 2880, 240, -1, -1}, {6500, 3015}},
        {3, {-1, -1, 6960, 240, -1, -1, -1}, {6980, 2535}},
        {4, {-1, -1, -1, 240, -1, -1, -1}, {6980, 2535}},
    };
    for (const LayoutCase &c : cases) {
        const GridLayout &layout = gridLayout(c.option);
        for (int cell = 0; cell < 7; ++cell) {
            EXPECT_EQ(layout.cells[cell].has_value(), c.tops[cell] >= 0) << c.option << " cell " << cell;
            if (layout.cells[cell]) {
                EXPECT_EQ(layout.cells[cell]->top, c.tops[cell]) << c.option << " cell " << cell;
            }
        }
        EXPECT_EQ(layout.comments.top, c.comments.top);
        EXPECT_EQ(layout.comments.height, c.comments.height);
    }
    EXPECT_EQ(gridLayout(4).cells[3]->height, kSingleCellHeightCommentsClosed);
}

TEST(GridLayouts, WidthAndAlignment)
{
    struct Case { const char *width; const char *alignment; double scale; double w; std::optional<double> left; };
    // Width is 10215 times the percent and the scale, so 75 at 1.5 gives 11491.875; "80 %" reads
    // as 80, text that is not a number or a negative gives 0, and lowercase "left" gives no left
    // value.
    const Case cases[] = {
        {"100", "Left", 1.0, 10215, 240},
        {"100", "Center", 1.0, 10215, 239.5},
        {"100", "Right", 1.0, 10215, 240},
        {"75", "Right", 1.5, 11491.875, 4190.625},
        {"75", "Left", 1.5, 11491.875, 240},
        {"80 %", "Left", 1.0, 8172, 240},
        {"abc", "Center", 1.0, 0, 5347},
        {"-20", "Left", 1.0, 0, 240},
        {"50", "left", 1.0, 5107.5, std::nullopt},
    };
    for (const Case &c : cases) {
        const HorizontalPlace place = horizontalPlace(c.width, c.alignment, c.scale);
        EXPECT_DOUBLE_EQ(place.width, c.w) << c.width << " " << c.alignment;
        EXPECT_EQ(place.left, c.left) << c.width << " " << c.alignment;
    }
    // Option 0 captions the 7-cell view and option 3 the 2-cell view; option 4 has no caption.
    EXPECT_EQ(singleCellCaption("0"), QStringLiteral("7-Cell Display"));
    EXPECT_EQ(singleCellCaption("3"), QStringLiteral("2-Cell Display"));
    EXPECT_EQ(singleCellCaption("4"), std::nullopt);
}

} // namespace

// Each recording mode puts its name before the script path and batch; Setup shows only "Setup
// Window".
TEST(WindowCaption, EachModeThenTheScriptAndItsBatch)
{
    const struct {
        CaptionMode mode;
        const char *caption;
    } cases[] = {
        {CaptionMode::Recording, "Recording Mode - Script: /p/s.docx - Batch 1"},
        {CaptionMode::AutoRecording, "Auto Recording Mode - Script: /p/s.docx - Batch 1"},
        {CaptionMode::Reviewing, "Reviewing Mode - Script: /p/s.docx - Batch 1"},
        {CaptionMode::Editing, "Editing Mode - Script: /p/s.docx - Batch 1"},
        {CaptionMode::Setup, "Setup Window"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mainWindowCaption(c.mode, "/p", "s.docx", "Batch 1"), QString::fromLatin1(c.caption));
}
