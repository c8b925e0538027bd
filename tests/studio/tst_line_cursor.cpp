// The cursor over a real Script table and project folder: each move publishes the
// line's whole state in one signal, the tag goes with its take on disk, and a new
// script carries nothing of the line shown before.
#include "studio/core/LineCursor.h"
#include "StudioFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv;
using namespace orv::studio;
using orv::studio::test::StudioFixture;

namespace {

class Cursor : public ::testing::Test {
protected:
    StudioFixture fixture;
    session::LineSession line;
    LineCursor cursor{fixture.db, line};
    QSignalSpy published{&line, &session::LineSession::lineChanged};

    // A, B (recorded, tagged in its row, with a Duration and import marks), C.
    void fiveLines()
    {
        std::vector<shell::ScriptLine> lines{studio::test::line(1, "A"), studio::test::line(2, "B"), studio::test::line(3, "C"),
                                             studio::test::line(4, "D"), studio::test::line(5, "E")};
        lines[1].tagFile = QStringLiteral("Tag");
        lines[1].duration = QStringLiteral("00:01.250");
        lines[1].importError = QStringLiteral("3");
        fixture.setScript(lines);
        fixture.touchTake("B.wav");
        line.openScript(fixture.projectFolder, QStringLiteral("script.docx"), QStringLiteral("Batch 1"));
    }
    QString take(const QString &name) const { return fixture.projectFolder + "/" + name + ".wav"; }
    QString tagTake(const QString &name) const { return fixture.projectFolder + "/TAG_" + name + ".wav"; }
};

session::LineState state(const QString &name, const QString &sort, const QString &previous, const QString &next)
{
    session::LineState made;
    made.fileName = name;
    made.sortText = sort;
    made.previousName = previous;
    made.nextName = next;
    return made;
}

} // namespace

TEST_F(Cursor, EveryMovePublishesTheWholeLineOnce)
{
    fiveLines();
    session::LineState b = state("B", "2", "A", "C");
    b.takeExists = true;
    b.tagged = true;
    b.duration = QStringLiteral("00:01.250");
    b.importError = QStringLiteral("3");
    session::LineState e = state("E", "5", "D", kBottomOfScript);
    e.atBottom = true;

    struct Case {
        const char *move;
        std::function<Result<Move>()> run;
        session::LineState expected;
    };
    const CellTexts texts{QStringLiteral("Text"), QString()};
    const Case cases[] = {
        {"next", [&] { return cursor.step(texts, Direction::Next); }, b},
        {"next", [&] { return cursor.step(texts, Direction::Next); }, state("C", "3", "B", "D")},
        {"previous", [&] { return cursor.step(texts, Direction::Previous); }, b},
        {"bottom", [&] { return cursor.goBottom(texts, {}); }, e},
        {"top", [&] { return cursor.goTop(texts, {}); }, state("A", "1", kTopOfScript, "B")},
        {"go to", [&] { return cursor.locate(texts, "B", {}); }, b},
    };
    ASSERT_TRUE(cursor.show(kFirstFile).ok());
    EXPECT_EQ(line.line(), state("A", "1", kTopOfScript, "B"));
    for (const Case &c : cases) {
        published.clear();
        auto moved = c.run();
        ASSERT_TRUE(moved.ok()) << c.move << ": " << moved.reason();
        EXPECT_EQ(moved->kind, MoveKind::Moved) << c.move;
        EXPECT_EQ(published.count(), 1) << c.move;
        const session::LineState &shown = line.line();
        EXPECT_EQ(shown.fileName, c.expected.fileName) << c.move;
        EXPECT_EQ(shown.sortText, c.expected.sortText) << c.move;
        EXPECT_EQ(shown.takeExists, c.expected.takeExists) << c.move;
        EXPECT_EQ(shown.tagged, c.expected.tagged) << c.move;
        EXPECT_EQ(shown.importError, c.expected.importError) << c.move;
        EXPECT_EQ(shown.duration, c.expected.duration) << c.move;
        EXPECT_EQ(shown.previousName, c.expected.previousName) << c.move;
        EXPECT_EQ(shown.nextName, c.expected.nextName) << c.move;
        EXPECT_EQ(shown.atBottom, c.expected.atBottom) << c.move;
    }
    // At the bottom, Next stays and publishes nothing.
    ASSERT_TRUE(cursor.goBottom(texts, {}).ok());
    EXPECT_EQ(line.takeBoundaryMarker(), kBottomOfScript);
    published.clear();
    auto stayed = cursor.step(texts, Direction::Next);
    ASSERT_TRUE(stayed.ok());
    EXPECT_EQ(stayed->kind, MoveKind::Stayed);
    EXPECT_EQ(published.count(), 0);
}

TEST_F(Cursor, TheTagStaysWithItsTakeWhenTheRowIsShownAgain)
{
    fiveLines();
    fixture.touchTake("A.wav");
    ASSERT_TRUE(cursor.show("A").ok());
    ASSERT_TRUE(cursor.tag(true, true).ok());
    EXPECT_TRUE(QFile::exists(tagTake("A")) && !QFile::exists(take("A")));
    EXPECT_TRUE(line.tagged());
    EXPECT_TRUE(line.takeExists()) << "a TAG_ take is the line's take";

    // A row read back before its write-back says '' : the TAG_ take on disk decides.
    ASSERT_TRUE(cursor.show("C").ok());
    ASSERT_TRUE(cursor.show("A").ok());
    EXPECT_TRUE(line.tagged());
    // Tagged only in the TagFile column: the same line shown again keeps the tag too.
    ASSERT_TRUE(cursor.show("C").ok());
    ASSERT_TRUE(cursor.tag(true, false).ok());
    ASSERT_TRUE(cursor.show("C").ok());
    EXPECT_TRUE(line.tagged());
    ASSERT_TRUE(cursor.tag(false, false).ok());
    EXPECT_FALSE(line.tagged());

    // An untag that would replace a take is refused and the line stays tagged.
    ASSERT_TRUE(cursor.show("A").ok());
    fixture.touchTake("A.wav");
    published.clear();
    const Status refused = cursor.tag(false, true);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.reason().contains("already exists")) << refused.reason();
    EXPECT_TRUE(line.tagged());
    EXPECT_EQ(published.count(), 0);
    EXPECT_TRUE(QFile::exists(tagTake("A")) && QFile::exists(take("A")));
}

TEST_F(Cursor, ANewScriptCarriesNothingOfTheLineShownBefore)
{
    // The tagged, recorded line B of the old script; the new one has a B too, without either.
    fiveLines();
    ASSERT_TRUE(cursor.show("B").ok());
    ASSERT_TRUE(line.tagged() && line.takeExists());
    const QString newFolder = fixture.dir.filePath("new project");
    QDir().mkpath(newFolder);
    fixture.setScript({studio::test::line(1, "B"), studio::test::line(2, "F")});
    line.openScript(newFolder, QStringLiteral("script.docx"), QStringLiteral("Batch 1"));
    published.clear();
    auto shown = cursor.showNewScript();
    ASSERT_TRUE(shown.ok() && *shown);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(line.line(), state("B", "1", kTopOfScript, "F"));
    ASSERT_TRUE(cursor.countLines().ok());
    EXPECT_EQ(line.lineCount(), 2);
}

TEST_F(Cursor, ItWritesTheScriptAWindowChoosesOnceAndReadsTheLineAnew)
{
    fiveLines();
    ASSERT_TRUE(cursor.show("C").ok());
    ASSERT_FALSE(line.takeExists() || line.tagged());
    // Another script in another folder, where the line's name is a tagged take.
    const QString other = fixture.dir.filePath("other");
    QDir().mkpath(other);
    QFile(other + "/TAG_C.wav").open(QIODevice::WriteOnly);
    published.clear();
    line.openScript(other, QStringLiteral("other.xlsx"), QStringLiteral("Batch 2"));
    EXPECT_EQ(line.projectFolder(), other);
    EXPECT_EQ(line.scriptName(), QStringLiteral("other.xlsx"));
    EXPECT_EQ(line.batchLabel(), QStringLiteral("Batch 2"));
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(line.takeExists());
    EXPECT_TRUE(line.tagged());

    // The same folder asked for again after its takes were renamed (a rename run in
    // place): the line is read anew all the same.
    ASSERT_TRUE(QFile::rename(other + "/TAG_C.wav", other + "/D.wav"));
    published.clear();
    line.moveProjectFolder(other);
    EXPECT_EQ(published.count(), 1);
    EXPECT_FALSE(line.takeExists());
    EXPECT_EQ(line.scriptName(), QStringLiteral("other.xlsx"));
}

// The import window asks for the current script again at every open: a tag held only in
// the line's row stays, while another script, or the same one's next batch, drops it.
TEST_F(Cursor, TheSameScriptAskedForAgainKeepsATagHeldOnlyInItsRow)
{
    fiveLines();
    ASSERT_FALSE(QFile::exists(tagTake("B")));
    struct Case {
        const char *script;
        const char *batchLabel;
        bool keepsTheTag;
    };
    const Case cases[] = {
        {"script.docx", "Batch 1", true},
        {"other.docx", "Batch 1", false},
        {"script.docx", "Batch 2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.script) + " -- " + c.batchLabel);
        line.openScript(fixture.projectFolder, QStringLiteral("script.docx"), QStringLiteral("Batch 1"));
        ASSERT_TRUE(cursor.show("B").ok());
        ASSERT_TRUE(line.tagged());
        line.openScript(fixture.projectFolder, QString::fromLatin1(c.script), QString::fromLatin1(c.batchLabel));
        EXPECT_EQ(line.fileName(), QStringLiteral("B"));
        EXPECT_TRUE(line.takeExists());
        EXPECT_EQ(line.tagged(), c.keepsTheTag);
    }
}

TEST_F(Cursor, TheTakeOnDiskAndItsDurationFollowTheLine)
{
    fiveLines();
    ASSERT_TRUE(cursor.show("C").ok());
    EXPECT_FALSE(line.takeExists());
    // A take of another line changes nothing shown.
    published.clear();
    cursor.takeStored("D", "00:02.000");
    EXPECT_EQ(published.count(), 0);
    fixture.touchTake("C.wav");
    cursor.takeStored("C", "00:00.750");
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(line.takeExists());
    EXPECT_EQ(line.duration(), QStringLiteral("00:00.750"));

    // The project folder moved on (a rename run): the take and tag come from the new folder.
    const QString moved = fixture.dir.filePath("moved");
    QDir().mkpath(moved);
    QFile(moved + "/TAG_C.wav").open(QIODevice::WriteOnly);
    published.clear();
    line.moveProjectFolder(moved);   // asked of the cursor, which reads the line anew
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(line.projectFolder(), moved);
    EXPECT_EQ(line.scriptName(), QStringLiteral("script.docx"));
    EXPECT_EQ(line.batchLabel(), QStringLiteral("Batch 1"));
    EXPECT_TRUE(line.tagged());
    EXPECT_TRUE(line.takeExists());
    EXPECT_EQ(line.fileName(), QStringLiteral("C"));
}
