/*
 * Exercises SettingsDb over a fresh settings database made in a temporary folder for each test. It
 * covers reading and updating numbered Admin rows field by field, replacing and querying the
 * sort-ordered Script table, and reporting failures. Writes that touch several rows or the whole
 * script must apply all or nothing, and texts with quotes, apostrophes, newlines and non-Latin
 * letters must come back unchanged. Failures are sorted into a lock held elsewhere (isBusy) or a
 * read-only, full or damaged file (refusalCause), and databaseRefusalText words the latter as a
 * message.
 */
#include "shell/core/SettingsDb.h"

#include "FileSizeLimit.h"
#include "PermissionChecks.h"
#include "QStringPrinting.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace orv::shell;

namespace {

class SettingsDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QTemporaryDir removes the folder, and the database with it, when the fixture is
        // destroyed, so each test starts from the delivered rows.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Orvane.mdb");
        // makeSettingsDb returns an empty string on success and the failure text otherwise.
        ASSERT_EQ(orv::test::makeSettingsDb(path), QString());
    }
    QTemporaryDir dir;
    QString path;
};

// Builds a Script line with the given sort key, file name and content; every other field keeps
// ScriptLine's default.
ScriptLine line(double sort, const QString &name, const QString &content = "text")
{
    ScriptLine l;
    l.sort = sort;
    l.fileName = name;
    l.content = content;
    return l;
}

} // namespace

TEST_F(SettingsDbTest, DeliveredRowsLoad)
{
    SettingsDb db(path);
    for (int row : {1, 2, 3, 4, 5, 6, 7, 12, 13, 14})
        EXPECT_TRUE(db.readAdmin(row).ok()) << row;
    // field(n) gives column Fn as an optional, empty when the column holds NULL. Row 7's F9 is the
    // field studio_demo writes its scale percentage to.
    auto recorder = db.readAdmin(7);
    EXPECT_EQ(recorder->field(9).value_or(""), "100");
    EXPECT_EQ(db.readAdmin(3)->field(5).value_or(""), "<NewScript>");
}

TEST_F(SettingsDbTest, MissingRowIsAnErrorNamingIt)
{
    // execSql runs the statement on its own connection and returns an empty string on success.
    ASSERT_EQ(orv::test::execSql(path, "DELETE FROM Admin WHERE F1 = 7"), QString());
    auto row = SettingsDb(path).readAdmin(7);
    ASSERT_FALSE(row.ok());
    // The reason names the table and the row number, so a message can point at what is missing.
    EXPECT_TRUE(row.reason().contains("Admin row 7")) << row.reason();
}

TEST_F(SettingsDbTest, AwkwardTextsRoundTripUnchanged)
{
    SettingsDb db(path);
    const QStringList values = {"O'Brien's \"take\"; DROP TABLE Admin; --", "", "Ünïcødé 日本語 עברית", "''", "a\nb"};
    for (const QString &value : values) {
        // Field 3 takes the text and field 5 is set to NULL, which must read back as an absent
        // optional rather than an empty string.
        ASSERT_TRUE(db.updateAdmin(3, {{3, value}, {5, std::nullopt}}).ok());
        auto row = db.readAdmin(3);
        ASSERT_TRUE(row.ok());
        EXPECT_EQ(row->field(3).value_or("<null>"), value);
        EXPECT_FALSE(row->field(5).has_value());
    }
    EXPECT_FALSE(db.updateAdmin(3, {{2, "x"}}).ok()) << "F2 and F1 are never written";
}

TEST_F(SettingsDbTest, GroupsOfOneSaveChangeTogether)
{
    SettingsDb db(path);
    // The trigger aborts updates of row 7 only, so the group fails on that row while row 3's
    // change would have succeeded on its own.
    ASSERT_EQ(orv::test::execSql(path, "CREATE TRIGGER refuse BEFORE UPDATE ON Admin WHEN NEW.F1 = 7 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"), QString());
    EXPECT_FALSE(db.updateAdminRows({{3, {{3, "changed"}}}, {7, {{3, "5"}}}}).ok());
    // An empty F3 shows that row 3's change was undone together with the refused one.
    EXPECT_EQ(db.readAdmin(3)->field(3).value_or("<null>"), "") << "row 3 stays as it was";
}

TEST_F(SettingsDbTest, ScriptLinesInSortOrderWithNeighbours)
{
    SettingsDb db(path);
    // Lines are given out of order and sort keys are doubles, so 2.1 falls between 2 and 3 and
    // reads come back as a, b, b_alt, c.
    ASSERT_TRUE(db.replaceScript({line(2, "b"), line(1, "a"), line(3, "c"), line(2.1, "b_alt")}).ok());
    auto all = db.readScript();
    ASSERT_TRUE(all.ok());
    QStringList names;
    for (const auto &l : *all)
        names << l.fileName;
    EXPECT_EQ(names, QStringList({"a", "b", "b_alt", "c"}));
    EXPECT_EQ(*db.countScript(), 4);
    // linesBefore gives the nearest line first, so the first entry before b_alt is b. linesAfter
    // stops at the one line left, c.
    EXPECT_EQ(db.linesBefore("b_alt", 3)->front().fileName, "b");
    EXPECT_EQ(db.linesAfter("b_alt", 3)->size(), 1u);
    EXPECT_EQ((*db.firstLine())->fileName, "a");
    EXPECT_EQ((*db.lastLine())->fileName, "c");
    EXPECT_EQ((*db.findLine("B"))->fileName, "b") << "file names match regardless of case";
    // A missing line is a successful read holding no value, not an error.
    EXPECT_FALSE(db.findLine("it's missing")->has_value());

    // A line with its neighbours in one read: the same lines the three reads give.
    auto around = db.linesAround("B_ALT", 2);
    ASSERT_TRUE(around.ok() && around->has_value());
    const auto namesOf = [](const std::vector<orv::shell::ScriptLine> &lines) {
        QStringList listed;
        for (const auto &l : lines)
            listed << l.fileName;
        return listed;
    };
    EXPECT_EQ((*around)->line.fileName, "b_alt");
    // A limit of 2 takes b and then a, nearest first; after holds only c because the script ends
    // there.
    EXPECT_EQ(namesOf((*around)->before), QStringList({"b", "a"}));
    EXPECT_EQ(namesOf((*around)->after), QStringList({"c"}));
    auto first = db.linesAround("a", 3);
    ASSERT_TRUE(first.ok() && first->has_value());
    // The first line has nothing before it, and after lists up to 3 lines in sort order.
    EXPECT_TRUE((*first)->before.empty());
    EXPECT_EQ(namesOf((*first)->after), QStringList({"b", "b_alt", "c"}));
    EXPECT_FALSE(db.linesAround("it's missing", 3)->has_value());
}

TEST_F(SettingsDbTest, FailedReplaceLeavesPreviousScriptWhole)
{
    SettingsDb db(path);
    ASSERT_TRUE(db.replaceScript({line(1, "keep1"), line(2, "keep2")}).ok());
    // File names are compared without regard to case, so NEW clashes with new and the whole
    // replacement is refused.
    auto refused = db.replaceScript({line(1, "new"), line(2, "NEW")}); // same name apart from case
    EXPECT_FALSE(refused.ok());
    // The count and the first line show that the old two lines survive, not a partly written new
    // script.
    EXPECT_EQ(*db.countScript(), 2);
    EXPECT_EQ((*db.firstLine())->fileName, "keep1");
}

TEST_F(SettingsDbTest, WriteBackKeepsApostrophesAndQuotes)
{
    SettingsDb db(path);
    // The name itself holds an apostrophe, so every later lookup by it must match as well.
    ASSERT_TRUE(db.replaceScript({line(1, "it's")}).ok());
    ASSERT_TRUE(db.updateDuration("it's", "00:01.250").ok());
    ASSERT_TRUE(db.updateLine("it's", "<p>Don't \"stop\"</p>", "O'Neil's note", "Tag").ok());
    auto found = db.findLine("it's");
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->content, "<p>Don't \"stop\"</p>");
    EXPECT_EQ((*found)->comments, "O'Neil's note");
    EXPECT_EQ((*found)->tagFile, "Tag");
    EXPECT_EQ((*found)->duration, "00:01.250");
    // clearAllTags empties the tag file of the line, read back as an empty string.
    ASSERT_TRUE(db.clearAllTags().ok());
    EXPECT_EQ((*db.findLine("it's"))->tagFile, "");
}

TEST(SettingsDbFiles, MissingNonDatabaseAndDamagedFilesFailClearly)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.mdb");
    // The read fails and, as checked next, leaves no file behind.
    EXPECT_FALSE(SettingsDb(missing).readAdmin(7).ok());
    EXPECT_FALSE(QFile::exists(missing)) << "the program never creates the database";

    const QString text = dir.filePath("text.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' carry no SQLite header, so the file is not taken for a database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(SettingsDb(text).readAdmin(7).ok());

    const QString damaged = dir.filePath("damaged.mdb");
    ASSERT_EQ(orv::test::makeSettingsDb(damaged), QString());
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::ReadWrite));
    d.resize(100); // a truncated header
    d.close();
    EXPECT_FALSE(SettingsDb(damaged).readAdmin(7).ok());

    const QString noColumn = dir.filePath("nocolumn.mdb");
    // A database whose Admin table holds only F1 and F3 and no rows; reading row 7 must fail.
    ASSERT_EQ(orv::test::execSql(noColumn, "CREATE TABLE Admin (F1 INTEGER, F3 TEXT)"), QString());
    auto row = SettingsDb(noColumn).readAdmin(7);
    ASSERT_FALSE(row.ok());
    EXPECT_FALSE(isBusy(row.error())) << "a damaged file is no lock to wait for";
}

// A lock another program holds past the wait is told apart from every other failure,
// for reads, single writes and transactions alike.
TEST_F(SettingsDbTest, ALockHeldElsewhereReadsAsBusy)
{
    SettingsDb db(path);
    ASSERT_TRUE(db.replaceScript({line(1, "A")}));
    sqlite3 *other = nullptr;
    // A second, raw SQLite connection plays the other program. BEGIN EXCLUSIVE holds the whole
    // file until the rollback below.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // All three calls run while the lock is held: updateLine is a single write, updateAdmin a
    // transaction and readScript a read.
    const orv::Status write = db.updateLine("A", "new", "", "");
    const orv::Status transaction = db.updateAdmin(7, {{3, QStringLiteral("1")}});
    const auto read = db.readScript();
    // The lock is released before the checks, so a failed check cannot leave the file locked.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const orv::Error &error : {write.error(), transaction.error(), read.error()})
        EXPECT_TRUE(isBusy(error)) << error.reason;
    // After the release the same write succeeds, showing that a busy failure leaves nothing
    // behind.
    ASSERT_TRUE(db.updateLine("A", "new", "", ""));
    EXPECT_EQ((*db.findLine("A"))->content, QStringLiteral("new"));
}

// A refused write names the database and its cause, so a window can say what frees it:
// a read-only file (for a user without write access), a full disk, a damaged file.
TEST_F(SettingsDbTest, EveryRefusalNamesItsCause)
{
    SettingsDb db(path);
    ASSERT_TRUE(db.replaceScript({line(1, "A")}));
    const QByteArray file = QFile::encodeName(path);
    struct Case {
        const char *what;
        Refusal cause;
        const char *words;
        // Each case makes the file refuse one write and returns that write's status.
        std::function<orv::Status()> write;
    };
    const std::vector<Case> cases{
        {"read-only file", Refusal::ReadOnly, "is read-only", [&] {
             ::chmod(file.constData(), 0444);
             orv::test::WithoutPermissionOverride asAUser;
             orv::Status refused = db.updateLine("A", "new", "", "");
             ::chmod(file.constData(), 0644);
             return refused;
         }},
        {"full disk", Refusal::Full, "the disk is full", [&] {
             orv::test::FileSizeLimit full(4096); // below the file itself: its next page is refused
             std::vector<ScriptLine> lines;
             // 200 lines of 4000 characters need far more than 4096 bytes, so the replacement must
             // grow the file past the limit.
             for (int i = 0; i < 200; ++i)
                 lines.push_back(line(i, QString("L%1").arg(i), QString(4000, QLatin1Char('x'))));
             return db.replaceScript(lines);
         }},
        {"damaged file", Refusal::Damaged, "is damaged", [&] {
             QFile damaged(path);
             if (damaged.open(QIODevice::ReadWrite))
                 damaged.resize(100); // a truncated header
             return db.updateLine("A", "new", "", "");
         }},
    };
    for (const Case &c : cases) {
        const orv::Status refused = c.write();
        ASSERT_FALSE(refused.ok()) << c.what;
        EXPECT_EQ(refusalCause(refused.error()), c.cause) << c.what << ": " << refused.reason();
        // The text "kept" is appended after a newline. The message opens with the path and must
        // contain the cause's words.
        const QString text = databaseRefusalText(path, refused.error(), "kept");
        EXPECT_TRUE(text.startsWith("The settings database " + path + " ")) << text;
        EXPECT_TRUE(text.contains(c.words)) << text;
        EXPECT_TRUE(text.endsWith("\nkept")) << text;
        // None of these refusals may read as a lock, which is the one failure worth waiting on.
        EXPECT_FALSE(isBusy(refused.error())) << c.what;
    }
}

TEST(DoubleApostrophes, DoublesOnlyAsciiApostrophes)
{
    struct Case { QString in, out; };
    // Only the ASCII apostrophe U+0027 is doubled, so '' becomes ''''. A right single quotation
    // mark and double quotes pass through unchanged.
    const Case cases[] = {
        {"plain", "plain"}, {"", ""}, {"''", "''''"}, {"'edge'", "''edge''"},
        {QString::fromUtf8("right\u2019quote \"double\""), QString::fromUtf8("right\u2019quote \"double\"")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Double_Apostrophes(c.in), c.out) << c.in.toStdString();
}
