// Alternates and tags on real project folders and a real settings database: names,
// Sort values, and takes that are moved or renamed but never overwritten.
#include "StudioFixture.h"
#include "studio/core/Alternates.h"
#include "studio/core/Tagging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::studio;
using orv::studio::test::StudioFixture;

namespace {

// Returns the file's text, or "<missing>" when it cannot be opened, so a gone file can be compared
// like any content.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Failing to open ends this helper through ASSERT_TRUE, which only returns from the void function,
// so the calling test goes on.
void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

struct Folder : StudioFixture {
    QString path(const QString &name) const { return projectFolder + QLatin1Char('/') + name; }
    // Lists the back-up folder's files by name, giving the numbered back-ups a fixed order.
    QStringList backUps() const { return QDir(path("BU_Takes")).entryList(QDir::Files, QDir::Name); }
};

// A comma as the decimal separator must not reach the Sort values.
struct CommaLocale {
    // Switches the default locale to German, whose decimal separator is a comma. The destructor
    // sets the C locale back, so the change lasts only for the scope of the object.
    CommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~CommaLocale() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(Alternates, NameCarriesTheTimeOfDayWithUnderscores)
{
    const QTime time(14, 5, 33);
    // The time of day is written with underscores: 14:05:33 becomes "_Alt_14_05_33".
    EXPECT_EQ(alternateName("Intro_01", time, QLocale::c()), "Intro_01_Alt_14_05_33");
    EXPECT_EQ(alternateTimeText(QTime(9, 30, 5), QLocale(QLocale::German, QLocale::Germany)), "09_30_05");
    // Under the US locale the hour comes out as "2", so the text follows the locale's own time
    // format.
    EXPECT_TRUE(alternateTimeText(time, QLocale(QLocale::English, QLocale::UnitedStates)).startsWith("2_05_33"));
    EXPECT_EQ(originalFileName("A_Alt_10_00_00"), QString("A"));
    // Everything from the first "_Alt_" on is removed. The match is case sensitive, and a name
    // without it gives no original.
    EXPECT_EQ(originalFileName("A_Alt_1_Alt_2"), QString("A"));
    EXPECT_FALSE(originalFileName("A_alt_10_00_00"));
    EXPECT_FALSE(originalFileName("A"));
}

TEST(Alternates, SortIsTheSourcePlusATenthWhateverTheLocale)
{
    const std::vector<std::pair<QString, double>> cases{
        {"12", 12.1}, {"16.1", 16.2}, {"  7 lines", 7.1}, {"none", 0.1}, {"3.3", 3.4}};
    // Each case runs once in the C locale and once with a comma separator, and the results must be
    // the same.
    for (bool comma : {false, true}) {
        std::optional<CommaLocale> locale;
        if (comma)
            locale.emplace();
        for (const auto &[text, expected] : cases)
            EXPECT_EQ(alternateSort(text), expected) << text.toStdString() << (comma ? " (comma locale)" : "");
    }
}

TEST(Alternates, InsertStoresTheRowAfterItsSourceAndNeverDoublesAName)
{
    Folder f;
    CommaLocale comma;
    f.setScript({test::line(12, "Line_12"), test::line(13, "Line_13")});
    const NewAlternate alternate{"Line_12", "12", "<p>l'été</p>", "it's", QTime(9, 30, 5)};
    auto first = insertAlternate(f.db, alternate, QLocale::c());
    // Both inserts use the same time. The second name is already taken, so "_2" is appended
    // instead of writing over the first row.
    auto second = insertAlternate(f.db, alternate, QLocale::c());
    ASSERT_TRUE(first.ok()) << first.reason();
    ASSERT_TRUE(second.ok()) << second.reason();
    EXPECT_EQ(*first, "Line_12_Alt_09_30_05");
    EXPECT_EQ(*second, "Line_12_Alt_09_30_05_2");

    auto lines = f.db.readScript();
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines->size(), 4u);
    EXPECT_EQ(lines->front().fileName, "Line_12");
    EXPECT_EQ(lines->back().fileName, "Line_13");
    // The new row sits between its source and Line_13, because its Sort is 12.1.
    const auto &stored = (*lines)[1];
    EXPECT_EQ(stored.sort, 12.1);
    EXPECT_EQ(stored.content, "<p>l'été</p>");
    EXPECT_EQ(stored.comments, "it's");
    EXPECT_TRUE(stored.tagFile.isEmpty() && stored.duration.isEmpty() && stored.importError.isEmpty());
    // The row's statement writes the comments ('' when empty) and leaves the rest NULL.
    ASSERT_TRUE(insertAlternate(f.db, NewAlternate{"Line_13", "13", "x", "", QTime(9, 0, 0)}, QLocale::c()).ok());
    const char *types = "SELECT typeof(Comments), typeof(ImportError), typeof(Duration), typeof(TagFile) FROM Script "
                        "WHERE FileName = '%1'";
    // Comments are stored as text even when empty, and ImportError, Duration and TagFile stay
    // NULL.
    EXPECT_EQ(orv::test::queryRow(f.dbPath, QString::fromLatin1(types).arg("Line_12_Alt_09_30_05")), "text|null|null|null");
    EXPECT_EQ(orv::test::queryRow(f.dbPath, QString::fromLatin1(types).arg("Line_13_Alt_09_00_00")), "text|null|null|null");
    EXPECT_EQ(orv::test::queryRow(f.dbPath, "SELECT Comments FROM Script WHERE FileName = 'Line_13_Alt_09_00_00'"), "");

    // A name that leads out of the project, and "Empty Script", are both refused and add no row.
    auto refused = insertAlternate(f.db, NewAlternate{"../x", "1", "", "", QTime(1, 0, 0)});
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(insertAlternate(f.db, NewAlternate{"Empty Script", "0", "", "", QTime(1, 0, 0)}).ok());
    // 2 script lines plus 3 inserted alternates make 5.
    EXPECT_EQ(f.db.countScript().value(), 5);
}

TEST(Alternates, DeleteKeepsBothTakesAndAnyEarlierBackUp)
{
    Folder f;
    const QString name = "A_Alt_10_00_00";
    f.setScript({test::line(1, "A"), test::line(1.1, name)});
    writeFile(f.path(name + ".wav"), "plain take");
    writeFile(f.path("TAG_" + name + ".wav"), "tagged take");
    QDir().mkpath(f.path("BU_Takes"));
    // An earlier back-up already holds the plain name in BU_Takes.
    writeFile(f.path("BU_Takes/" + name + ".wav"), "older back-up");

    ASSERT_TRUE(deleteAlternate(f.db, f.projectFolder, name).ok());
    // The earlier back-up keeps its name. The plain take becomes "_2" and the tagged take "_3", so
    // no back-up is written over.
    EXPECT_EQ(f.backUps(), QStringList({name + ".wav", name + "_2.wav", name + "_3.wav"}));
    EXPECT_EQ(readAll(f.path("BU_Takes/" + name + ".wav")), "older back-up");
    EXPECT_EQ(readAll(f.path("BU_Takes/" + name + "_2.wav")), "plain take");
    EXPECT_EQ(readAll(f.path("BU_Takes/" + name + "_3.wav")), "tagged take");
    EXPECT_FALSE(f.db.findLine(name).value().has_value());

    // Without a take (and without BU_Takes) only the row goes.
    Folder bare;
    bare.setScript({test::line(1, "B"), test::line(1.1, "B_Alt_1")});
    ASSERT_TRUE(deleteAlternate(bare.db, bare.projectFolder, "B_Alt_1").ok());
    // With no take to move, BU_Takes is never created, and only the source line is left.
    EXPECT_FALSE(QDir(bare.path("BU_Takes")).exists());
    EXPECT_EQ(bare.db.countScript().value(), 1);
}

// BU_Takes as a link to a folder outside the project: the takes are not moved there and
// the line stays.
TEST(Alternates, DeleteRefusesABackUpFolderThatLeadsOutside)
{
    Folder f;
    const QString name = "A_Alt_10_00_00";
    f.setScript({test::line(1, "A"), test::line(1.1, name)});
    writeFile(f.path(name + ".wav"), "plain take");
    const QString outside = f.projectFolder + "/../outside";
    QDir().mkpath(outside);
    // BU_Takes is a link that leads to a folder outside the project.
    ASSERT_TRUE(QFile::link(outside, f.path("BU_Takes")));

    const auto deleted = deleteAlternate(f.db, f.projectFolder, name);
    // The delete is refused and names BU_Takes. The take, the outside folder and the row all stay
    // as they were.
    EXPECT_FALSE(deleted.ok());
    EXPECT_TRUE(deleted.reason().contains("BU_Takes")) << deleted.reason();
    EXPECT_EQ(readAll(f.path(name + ".wav")), "plain take");
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_TRUE(f.db.findLine(name).value().has_value());
}

// A link whose file is gone still holds its name: neither a back-up nor a tag lands on it.
TEST(Alternates, DanglingLinksKeepTheirNames)
{
    Folder f;
    const QString name = "A_Alt_10_00_00";
    f.setScript({test::line(1, "A"), test::line(1.1, name)});
    writeFile(f.path(name + ".wav"), "plain take");
    QDir().mkpath(f.path("BU_Takes"));
    // A link whose target does not exist sits on the back-up name.
    ASSERT_TRUE(QFile::link(f.path("gone.wav"), f.path("BU_Takes/" + name + ".wav")));

    ASSERT_TRUE(deleteAlternate(f.db, f.projectFolder, name).ok());
    // The link still occupies the plain name, so the moved take goes to "_2".
    EXPECT_TRUE(QFileInfo(f.path("BU_Takes/" + name + ".wav")).isSymLink());
    EXPECT_EQ(readAll(f.path("BU_Takes/" + name + "_2.wav")), "plain take");

    writeFile(f.path("X.wav"), "plain");
    ASSERT_TRUE(QFile::link(f.path("gone.wav"), f.path("TAG_X.wav")));
    const auto tagged = tagTake(f.projectFolder, "X");
    // A dangling TAG_ link blocks tagging just as a file would, and the plain take stays.
    EXPECT_TRUE(tagged.reason().contains("already exists")) << tagged.reason();
    EXPECT_EQ(readAll(f.path("X.wav")), "plain");
    EXPECT_TRUE(QFileInfo(f.path("TAG_X.wav")).isSymLink());
}

TEST(Tagging, RenamesOnlyWhenNothingWouldBeReplaced)
{
    struct Case {
        bool plain, tagged, ok;
        QString plainText, taggedText;   // contents afterwards ("<missing>" when gone)
    };
    // Each case gives which files exist, whether tagging succeeds, and the contents afterwards.
    // Tagging is refused only when both files exist, because renaming would replace the TAG_ file.
    const std::vector<Case> tagging{
        {true, false, true, "<missing>", "plain"},
        {false, false, true, "<missing>", "<missing>"},
        {true, true, false, "plain", "tagged"},
        {false, true, true, "<missing>", "tagged"},
    };
    for (const Case &c : tagging) {
        Folder f;
        if (c.plain)
            writeFile(f.path("X.wav"), "plain");
        if (c.tagged)
            writeFile(f.path("TAG_X.wav"), "tagged");
        const auto status = tagTake(f.projectFolder, "X");
        EXPECT_EQ(status.ok(), c.ok) << c.plain << c.tagged;
        if (!c.ok) {
            EXPECT_TRUE(status.reason().contains("already exists"));
        }
        EXPECT_EQ(readAll(f.path("X.wav")), c.plainText);
        EXPECT_EQ(readAll(f.path("TAG_X.wav")), c.taggedText);
    }
    Folder f;
    writeFile(f.path("TAG_X.wav"), "tagged");
    // Untagging renames TAG_X.wav back to X.wav, keeping its content.
    EXPECT_TRUE(untagTake(f.projectFolder, "X").ok());
    EXPECT_EQ(readAll(f.path("X.wav")), "tagged");
    // ".." as a line name is refused.
    EXPECT_FALSE(tagTake(f.projectFolder, "..").ok());
}

TEST(Tagging, UntagAllByFileNamesScriptOrBoth)
{
    // Runs the three ways of untagging: by file names only, by the Script table only, and by both.
    for (const auto &[fileNames, script] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        Folder f;
        auto lines = std::vector{test::line(1, "A"), test::line(2, "B"), test::line(3, "C")};
        for (auto &l : lines)
            l.tagFile = "Tag";
        f.setScript(lines);
        writeFile(f.path("TAG_A.wav"), "a");
        writeFile(f.path("TAG_B.wav"), "b tagged");
        writeFile(f.path("B.wav"), "b plain");

        // A has only a TAG_ take, so it is renamed. B has both takes, so it is refused and neither
        // file is replaced.
        auto result = untagAll(f.db, f.projectFolder, fileNames, script);
        ASSERT_TRUE(result.ok()) << result.reason();
        EXPECT_EQ(QFile::exists(f.path("A.wav")), fileNames);
        EXPECT_EQ(QFile::exists(f.path("TAG_A.wav")), !fileNames);
        EXPECT_EQ(readAll(f.path("B.wav")), "b plain");   // never replaced
        EXPECT_EQ(readAll(f.path("TAG_B.wav")), "b tagged");
        EXPECT_EQ(result->renamed, fileNames ? 1 : 0);
        EXPECT_EQ(result->refused.size(), fileNames ? 1 : 0);
        // The Script option clears C's TagFile to "". Without it, C keeps "Tag".
        EXPECT_EQ(f.db.findLine("C").value()->tagFile, script ? "" : "Tag");
    }
}
