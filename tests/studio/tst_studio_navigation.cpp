// Moving through a real Script table: every move writes the current line back first.
#include "studio/core/ScriptNavigator.h"
#include "StudioFixture.h"

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::studio;
using orv::studio::test::StudioFixture;

namespace {

// Each test gets a new StudioFixture and a navigator over its database, so no Script table or
// project folder carries over from one test to the next.
class Navigation : public ::testing::Test {
protected:
    StudioFixture fixture;
    // Members are built in the order they are declared, so fixture.db already exists here. The
    // lambda reads fixture.projectFolder each time it is called instead of copying it once.
    ScriptNavigator navigator{fixture.db, [this] { return fixture.projectFolder; }};

    // Builds the edits the window would hand over for a line. Comments and tag default to empty
    // strings.
    LineEdits editsOf(const QString &name, const QString &content, const QString &comments = {},
                      const QString &tag = {})
    {
        return LineEdits{name, content, comments, tag};
    }
    // Reads a line back from the database to see what a move wrote.
    orv::shell::ScriptLine stored(const QString &name)
    {
        auto found = fixture.db.findLine(name);
        // A failed read or an unknown name is recorded as a test failure that names the line.
        EXPECT_TRUE(found.ok() && found->has_value()) << name.toStdString();
        // A default ScriptLine is returned in that case, so the caller's comparisons fail instead
        // of dereferencing an empty optional.
        return found.ok() && *found ? **found : orv::shell::ScriptLine{};
    }
};

TEST_F(Navigation, EveryMoveWritesTheLineBackExactly)
{
    // The middle line's name has an apostrophe, so the write-back must handle a quote in the key
    // as well as in the text.
    fixture.setScript({test::line(1, "A"), test::line(2, "Bob's_02"), test::line(3, "C")});
    // These texts are an SQL-like string full of quotes and backslashes, text in several non-Latin
    // scripts, and a text of 20004 characters.
    const QString tricky[] = {
        QStringLiteral("It's \"quoted\"; DROP TABLE Script; -- ' '' \\"),
        QStringLiteral("Ελληνικά, русский, 日本語, العربية, עברית"),
        QString(20000, QLatin1Char('x')) + QStringLiteral(" end"),
    };
    // The Duration belongs to the take on disk: the write-back leaves it as stored.
    ASSERT_TRUE(fixture.db.updateDuration("Bob's_02", "00:01.500").ok());
    // The same line is written three times in a row. Each pass must replace the previous text
    // completely.
    for (const QString &text : tricky) {
        // Comments become the text plus " note" and the tag becomes "Tag", so each field can be
        // checked on its own.
        auto move = navigator.step(editsOf("Bob's_02", text, text + " note", "Tag"), "C", Direction::Next);
        ASSERT_TRUE(move.ok()) << move.reason();
        ASSERT_EQ(move->kind, MoveKind::Moved);
        EXPECT_EQ(move->fill->current.fileName, QStringLiteral("C"));
        const auto line = stored("Bob's_02");
        EXPECT_EQ(line.content, text);
        EXPECT_EQ(line.comments, text + " note");
        EXPECT_EQ(line.tagFile, QStringLiteral("Tag"));
        // The duration set before the loop is still "00:01.500" after three write-backs.
        EXPECT_EQ(line.duration, QStringLiteral("00:01.500"));
    }
    // A was never the current line, so it keeps the text setScript gave it.
    EXPECT_EQ(stored("A").content, QStringLiteral("Text of A")) << "only the current line is written";
}

TEST_F(Navigation, ALineLeftAsItWasShownIsNotWrittenAgain)
{
    fixture.setScript({test::line(1, "A"), test::line(2, "B"), test::line(3, "C")});
    // The window holds its own form of the stored text; left untouched, nothing is written.
    navigator.lineShown(editsOf("B", "<p>B as shown</p>"));
    // The edits equal what lineShown recorded, so the step writes nothing and B keeps its stored
    // text.
    ASSERT_TRUE(navigator.step(editsOf("B", "<p>B as shown</p>"), "C", Direction::Next).ok());
    EXPECT_EQ(stored("B").content, QStringLiteral("Text of B"));
    // Any field that differs is a change: the whole line is written.
    navigator.lineShown(editsOf("C", "<p>C</p>"));
    // Only the tag differs from what was shown. The stored content becomes the shown "<p>C</p>",
    // which shows that the whole line is written.
    ASSERT_TRUE(navigator.step(editsOf("C", "<p>C</p>", {}, "Tag"), "<Bottom of Script>", Direction::Next).ok());
    EXPECT_EQ(stored("C").content, QStringLiteral("<p>C</p>"));
    EXPECT_EQ(stored("C").tagFile, QStringLiteral("Tag"));
}

TEST_F(Navigation, EndsStayAfterWritingBack)
{
    fixture.setScript({test::line(1, "A"), test::line(2, "B")});
    // Stepping onto the bottom marker stays on B but still stores "new B".
    auto atBottom = navigator.step(editsOf("B", "new B"), QStringLiteral("<Bottom of Script>"), Direction::Next);
    ASSERT_TRUE(atBottom.ok());
    EXPECT_EQ(atBottom->kind, MoveKind::Stayed);
    EXPECT_EQ(stored("B").content, QStringLiteral("new B"));
    auto atTop = navigator.step(editsOf("A", "new A"), QStringLiteral("<Top of Script>"), Direction::Previous);
    ASSERT_TRUE(atTop.ok());
    EXPECT_EQ(atTop->kind, MoveKind::Stayed);
    EXPECT_EQ(stored("A").content, QStringLiteral("new A"));
    // Moving back from B lands on A, the first line. The grid then carries the top marker as its
    // boundary.
    auto previous = navigator.step(editsOf("B", "B again"), QStringLiteral("A"), Direction::Previous);
    ASSERT_TRUE(previous.ok());
    EXPECT_EQ(previous->fill->current.fileName, QStringLiteral("A"));
    EXPECT_TRUE(previous->fill->boundaryMarker == QStringLiteral("<Top of Script>"));
}

TEST_F(Navigation, TopBottomAndFindSaveThePendingTakeAfterTheWriteBack)
{
    fixture.setScript({test::line(1, "A"), test::line(2, "B"), test::line(3, "O'Neil")});
    // Each saveTake call appends B's stored content, so the list records both how many calls were
    // made and what the database held at each one.
    QStringList order;
    const auto saveTake = [&] { order << stored("B").content; };

    auto top = navigator.goTop(editsOf("B", "edited B"), saveTake);
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(top->fill->current.fileName, QStringLiteral("A"));
    // "edited B" is already stored when the callback runs, so the write comes before the take is
    // saved.
    EXPECT_EQ(order, QStringList{"edited B"}) << "the take is saved after the line was written";

    auto bottom = navigator.goBottom(editsOf("A", "edited A"), saveTake);
    ASSERT_TRUE(bottom.ok());
    EXPECT_EQ(bottom->fill->current.fileName, QStringLiteral("O'Neil"));
    EXPECT_EQ(stored("A").content, QStringLiteral("edited A"));

    // The search is in lower case, but it still finds "O'Neil".
    auto found = navigator.locate(editsOf("O'Neil", "x"), QStringLiteral("o'neil"), saveTake);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->kind, MoveKind::Moved) << "names are found without regard to case";

    auto missing = navigator.locate(editsOf("O'Neil", "kept"), QStringLiteral("Nobody"), saveTake);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->kind, MoveKind::NotFound);
    // The search for "Nobody" finds no line, yet the current line is still written.
    EXPECT_EQ(stored("O'Neil").content, QStringLiteral("kept"));
    // All four calls invoked saveTake once each, including the search that found nothing.
    EXPECT_EQ(order.size(), 4);
}

// Alternates of one line share its Sort value; each still has its own place, in the
// order the lines were added, so stepping and the grid reach every one of them.
TEST_F(Navigation, LinesSharingASortAreEachReachedInTheOrderTheyWereAdded)
{
    // Each case lists lines in the order they are added, with the order stepping must visit them.
    // In the second case A_Alt_3 is added after B, but its Sort of 1.1 places it after A_Alt_2 and
    // before B.
    struct Case { const char *name; std::vector<orv::shell::ScriptLine> script; QStringList order; };
    const Case cases[] = {
        {"two share", {test::line(1, "A"), test::line(2, "B"), test::line(2.1, "B_Alt_1"), test::line(2.1, "B_Alt_2"),
                       test::line(3, "C")},
         {"A", "B", "B_Alt_1", "B_Alt_2", "C"}},
        {"three share, one added later", {test::line(1, "A"), test::line(1.1, "A_Alt_1"), test::line(1.1, "A_Alt_2"),
                                          test::line(2, "B"), test::line(1.1, "A_Alt_3")},
         {"A", "A_Alt_1", "A_Alt_2", "A_Alt_3", "B"}},
        {"the ends share", {test::line(5, "First"), test::line(5, "Second"), test::line(7, "Third"),
                            test::line(7, "Fourth")},
         {"First", "Second", "Third", "Fourth"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture.setScript(c.script);
        auto top = navigator.goTop(editsOf("x", "x"), {});
        ASSERT_TRUE(top.ok() && top->fill);
        QStringList forward{top->fill->current.fileName};
        // Walks forward using cells[2] as the next name until the grid reports the bottom.
        for (std::optional<GridFill> grid = top->fill; grid && !grid->atBottom;) {
            auto move = navigator.step(editsOf(grid->current.fileName, grid->current.content),
                                       grid->cells[2].fileName, Direction::Next);
            ASSERT_TRUE(move.ok() && move->kind == MoveKind::Moved);
            grid = move->fill;
            forward << grid->current.fileName;
            // Limits the walk to the expected length, so a navigator that never reaches the bottom
            // fails instead of looping forever.
            ASSERT_LE(forward.size(), c.order.size());
        }
        EXPECT_EQ(forward, c.order);

        auto bottom = navigator.goBottom(editsOf("x", "x"), {});
        ASSERT_TRUE(bottom.ok() && bottom->fill);
        QStringList backward{bottom->fill->current.fileName};
        // Walks backward using cells[4] as the previous name until that cell holds the top marker.
        for (std::optional<GridFill> grid = bottom->fill; grid->cells[4].fileName != kTopOfScript;) {
            auto move = navigator.step(editsOf(grid->current.fileName, grid->current.content),
                                       grid->cells[4].fileName, Direction::Previous);
            ASSERT_TRUE(move.ok() && move->kind == MoveKind::Moved);
            grid = move->fill;
            backward.prepend(grid->current.fileName);
            ASSERT_LE(backward.size(), c.order.size());
        }
        EXPECT_EQ(backward, c.order);

        // The grid around the second line shows its neighbours by place on both sides.
        auto second = navigator.fill(c.order[1]);
        ASSERT_TRUE(second.ok() && *second);
        // For the second line, cells[4] is the line before it and cells[5] is the top marker. For
        // "two share" the neighbours are A, top, B_Alt_1 and B_Alt_2.
        EXPECT_EQ((*second)->cells[4].fileName, c.order[0]);
        EXPECT_EQ((*second)->cells[5].fileName, kTopOfScript);
        EXPECT_EQ((*second)->cells[2].fileName, c.order[2]);
        EXPECT_EQ((*second)->cells[1].fileName, c.order[3]);
    }
}

TEST_F(Navigation, OneLineScriptAndEmptyTable)
{
    fixture.setScript({test::line(1, "Only")});
    auto bottom = navigator.goBottom(editsOf("Only", "t"), {});
    ASSERT_TRUE(bottom.ok());
    EXPECT_EQ(bottom->fill->current.fileName, QStringLiteral("Only"));

    // Empties the Script table.
    fixture.setScript({});
    int saved = 0;
    const auto saveTake = [&] { ++saved; };
    const LineEdits emptyStart = editsOf("Empty Script", "Empty Script");
    // All three moves report EmptyScript.
    for (auto move : {navigator.goTop(emptyStart, saveTake), navigator.goBottom(emptyStart, saveTake),
                      navigator.step(emptyStart, QString(), Direction::Next)}) {
        ASSERT_TRUE(move.ok()) << move.reason();
        EXPECT_EQ(move->kind, MoveKind::EmptyScript);
    }
    // Find File still answers: no line of that name exists.
    for (const QString &name : {QStringLiteral("Only"), QStringLiteral("Empty Script")}) {
        // "Empty Script" is looked up like any other name, and on an empty table it is not found.
        auto found = navigator.locate(emptyStart, name, saveTake);
        ASSERT_TRUE(found.ok()) << found.reason();
        EXPECT_EQ(found->kind, MoveKind::NotFound) << name.toStdString();
    }
    // saveTake never runs on an empty table, not even for the searches, unlike the NotFound search
    // in the earlier test.
    EXPECT_EQ(saved, 0);
}

TEST_F(Navigation, StartUpLine)
{
    // Before setScript there is no line to resume at.
    auto none = navigator.resumePoint(QStringLiteral("A"));
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());

    fixture.setScript({test::line(1, "A"), test::line(2, "Bob's_02")});
    struct Case { const char *stored; const char *expected; };
    // A stored name that exists is resumed as is. "<NewScript>", an unknown name and "Empty
    // Script" all resume at the first line.
    for (const Case &c : {Case{"Bob's_02", "Bob's_02"}, Case{"<NewScript>", "A"}, Case{"Gone", "A"},
                          Case{"Empty Script", "A"}}) {
        auto point = navigator.resumePoint(QString::fromUtf8(c.stored));
        ASSERT_TRUE(point.ok() && point->has_value());
        EXPECT_EQ((*point)->fileName, QString::fromUtf8(c.expected)) << c.stored;
        // lineCount is the size of the table, 2, whichever line is chosen.
        EXPECT_EQ((*point)->lineCount, 2);
    }
}

TEST_F(Navigation, RowsWithMissingColumnsShowAsEmptyTexts)
{
    // The row is inserted with only Sort and FileName, so every other column is NULL.
    fixture.sql(QStringLiteral("INSERT INTO Script (Sort, FileName) VALUES (1, 'Bare')"));
    auto grid = navigator.fill(kFirstFile);
    ASSERT_TRUE(grid.ok() && grid->has_value()) << grid.reason();
    // The NULL columns reach the grid as empty texts.
    EXPECT_TRUE((*grid)->current.content.isEmpty());
    EXPECT_TRUE((*grid)->current.duration.isEmpty());
    // The write-back fills the NULL content of the bare row.
    auto move = navigator.step(editsOf("Bare", "now written"), QStringLiteral("<Bottom of Script>"), Direction::Next);
    ASSERT_TRUE(move.ok());
    EXPECT_EQ(stored("Bare").content, QStringLiteral("now written"));
}

} // namespace
