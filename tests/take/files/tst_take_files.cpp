// A take's files: back-up names and moves, and the one rule for a name that becomes a path.
#include "take/files/TakeBackUps.h"
#include "take/files/TakeName.h"
#include "take/files/TakePaths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"
#include "TouchFile.h"

using namespace orv::take;
using orv::test::touch;

// The same kind of time is expected in each locale's own format, with colons turned into
// underscores: the UK gives "09_07_05", the US gives "2_05_33 PM" for 14:05:33.
TEST(TakeFiles, BackupNameUsesTheRegionalTimeOfDay)
{
    const QDateTime modified(QDate(2026, 3, 1), QTime(9, 7, 5));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(backupName("it's_1", modified), "it's_1_BU_09_07_05.wav");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(backupName("line", QDateTime(QDate(2026, 3, 1), QTime(14, 5, 33))), "line_BU_2_05_33 PM.wav");
    // The default locale is reset so later tests in this process see C. EXPECT failures do not
    // return, so this line always runs.
    QLocale::setDefault(QLocale::c());
}

TEST(TakeFiles, BackUpNeverOverwritesAndCreatesTheFolder)
{
    QTemporaryDir project;
    const QDateTime sameSecond(QDate(2026, 1, 2), QTime(10, 0, 0));
    const TakePaths paths = takePaths(project.path(), "line1").value();
    QStringList backups;
    // All three takes carry the same modification time and so the same base name; the second and
    // third must get "_2" and "_3" instead of overwriting.
    for (int take = 0; take < 3; ++take) {
        touch(paths.wav, sameSecond);
        auto moved = moveToBackUps(paths, paths.wav);
        ASSERT_TRUE(moved.ok()) << moved.reason();
        backups << *moved;
        EXPECT_FALSE(QFile::exists(paths.wav));
    }
    auto copied = copyToBackUps(paths, backups[0]);
    ASSERT_TRUE(copied.ok()) << copied.reason();
    // The copy is the fourth file, so four entries prove that no name was reused.
    EXPECT_EQ(QDir(project.filePath("BU_Takes")).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(backups[1].endsWith("_2.wav"));
    EXPECT_TRUE(backups[2].endsWith("_3.wav"));
}

TEST(TakeFiles, UnmovableTakeStaysAndSaysWhy)
{
    QTemporaryDir project;
    const TakePaths paths = takePaths(project.path(), "line1").value();
    touch(paths.wav);
    // A plain file named BU_Takes blocks the folder from being made, so the move must fail and
    // leave the take where it was.
    touch(project.filePath("BU_Takes")); // a file where the folder should be
    auto moved = moveToBackUps(paths, paths.wav);
    EXPECT_FALSE(moved.ok());
    EXPECT_TRUE(QFile::exists(paths.wav));
}

TEST(TakeName, OneRuleForEveryNameMadeFromAFileName)
{
    struct Case {
        QString name;
        bool usable;
    };
    // The 0x00e9 letter is two UTF-8 bytes, so 100 of them (200 bytes) pass and 101 (202 bytes)
    // fail. 0x1b, 0x01, 0x7f and 0x9b are C0, DEL and C1 controls.
    const std::vector<Case> cases{
        {"Line_01", true},         {"it's a line", true},         {QString(200, 'a'), true},
        {"", false},               {".", false},                  {"..", false},
        {"../../x", false},        {"/abs/x", false},             {"a/b", false},
        {QString(201, 'a'), false}, {QString("a") + QChar(0) + "b", false},
        {QString(100, QChar(0x00e9)), true}, {QString(101, QChar(0x00e9)), false}, // bytes count, not letters
        {QString("X") + QChar(0x1b) + "[31mred", false}, {QString("X") + QChar(0x01), false}, // control characters
        {QString("X") + QChar(0x7f), false}, {QString("X") + QChar(0x9b), false}, {"Zoë’s line", true},
    };
    for (const Case &c : cases) {
        // Both calls must agree on each name, so a name refused by the check never becomes a path.
        EXPECT_EQ(checkFileName(c.name).ok(), c.usable) << c.name.toStdString();
        EXPECT_EQ(takePaths("/p", c.name).ok(), c.usable) << c.name.toStdString();
    }
    const auto refused = checkFileName("a/b");
    EXPECT_TRUE(refused.reason().contains("\"a/b\"")) << "the message names the line";
    // The trailing slash on the folder must not double in the paths, and target(true) adds the
    // "TAG_" prefix.
    const TakePaths paths = takePaths("/p/", "a").value();
    EXPECT_EQ(paths.target(true), "/p/TAG_a.wav");
    EXPECT_EQ(paths.target(false), "/p/a.wav");
    EXPECT_EQ(paths.backUps, "/p/BU_Takes");
}
