#include "recorder/core/RecordProgress.h"
#include "recorder/core/RecordingFormat.h"
#include "recorder/core/TakeBackUps.h"
#include "recorder/core/TakeName.h"
#include "recorder/core/TakePaths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv::take;

namespace {

void touch(const QString &path, const QDateTime &modified = QDateTime::currentDateTime())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

TEST(TakeFiles, BackupNameUsesTheRegionalTimeOfDay)
{
    const QDateTime modified(QDate(2026, 3, 1), QTime(9, 7, 5));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(backupName("it's_1", modified), "it's_1_BU_09_07_05.wav");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(backupName("line", QDateTime(QDate(2026, 3, 1), QTime(14, 5, 33))), "line_BU_2_05_33 PM.wav");
    QLocale::setDefault(QLocale::c());
}

TEST(TakeFiles, BackUpNeverOverwritesAndCreatesTheFolder)
{
    QTemporaryDir project;
    const QDateTime sameSecond(QDate(2026, 1, 2), QTime(10, 0, 0));
    const TakePaths paths = takePaths(project.path(), "line1").value();
    QStringList backups;
    for (int take = 0; take < 3; ++take) {
        touch(paths.wav, sameSecond);
        auto moved = moveToBackUps(paths, paths.wav);
        ASSERT_TRUE(moved.ok()) << moved.reason();
        backups << *moved;
        EXPECT_FALSE(QFile::exists(paths.wav));
    }
    auto copied = copyToBackUps(paths, backups[0]);
    ASSERT_TRUE(copied.ok()) << copied.reason();
    EXPECT_EQ(QDir(project.filePath("BU_Takes")).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(backups[1].endsWith("_2.wav"));
    EXPECT_TRUE(backups[2].endsWith("_3.wav"));
}

TEST(TakeFiles, UnmovableTakeStaysAndSaysWhy)
{
    QTemporaryDir project;
    const TakePaths paths = takePaths(project.path(), "line1").value();
    touch(paths.wav);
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
    const std::vector<Case> cases{
        {"Line_01", true},         {"it's a line", true},         {QString(200, 'a'), true},
        {"", false},               {".", false},                  {"..", false},
        {"../../x", false},        {"/abs/x", false},             {"a/b", false},
        {QString(201, 'a'), false}, {QString("a") + QChar(0) + "b", false},
        {QString(100, QChar(0x00e9)), true}, {QString(101, QChar(0x00e9)), false}, // bytes count, not letters
    };
    for (const Case &c : cases) {
        EXPECT_EQ(checkFileName(c.name).ok(), c.usable) << c.name.toStdString();
        EXPECT_EQ(takePaths("/p", c.name).ok(), c.usable) << c.name.toStdString();
    }
    const auto refused = checkFileName("a/b");
    EXPECT_TRUE(refused.reason().contains("\"a/b\"")) << "the message names the line";
    const TakePaths paths = takePaths("/p/", "a").value();
    EXPECT_EQ(paths.target(true), "/p/TAG_a.wav");
    EXPECT_EQ(paths.target(false), "/p/a.wav");
    EXPECT_EQ(paths.backUps, "/p/BU_Takes");
}

TEST(RecordingFormat, RatesAndResolutions)
{
    EXPECT_EQ(frequencyHz(1), 11025);
    EXPECT_EQ(frequencyHz(2), 22050);
    EXPECT_EQ(frequencyHz(4), 44100);
    EXPECT_EQ(frequencyHz(7), 192000);
    EXPECT_EQ(frequencyHz(-1), 0);
    EXPECT_EQ(analyzerResolution(5000), 106);
    EXPECT_EQ(analyzerResolution(5001), 104);
    EXPECT_EQ(analyzerResolution(10000), 104);
    EXPECT_EQ(analyzerResolution(300000), 103);
    EXPECT_EQ(analyzerResolution(300001), 102);
}

TEST(RecordProgress, CountsWavFilesOfTheFolderOnly)
{
    QTemporaryDir project;
    for (const char *name : {"a.wav", "TAG_b.wav", "c.WAV", "notes.txt"})
        touch(project.filePath(name));
    QDir(project.path()).mkdir("BU_Takes");
    touch(project.filePath("BU_Takes/x.wav"));
    QDir(project.path()).mkdir("folder.wav"); // a folder is no take, whatever its name

    const RecordProgress normal = recordProgress(project.path(), 175);
    EXPECT_EQ(normal.count, 3);
    EXPECT_EQ(normal.value, 3);
    EXPECT_EQ(normal.text, "3/175");
    EXPECT_FALSE(normal.overfull);

    const RecordProgress overfull = recordProgress(project.path(), 2);
    EXPECT_EQ(overfull.value, 2);
    EXPECT_EQ(overfull.text, "3/2");
    EXPECT_TRUE(overfull.overfull);

    EXPECT_EQ(recordProgress("", 5).count, 0);
}

TEST(RecordProgress, FirstUnrecordedLineInSortOrder)
{
    QTemporaryDir project;
    touch(project.filePath("one.wav"));
    touch(project.filePath("TAG_two.wav"));
    EXPECT_EQ(firstUnrecordedLine(project.path(), {"one", "two", "two_alt", "three"}).value_or(""), "two_alt");
    EXPECT_FALSE(firstUnrecordedLine(project.path(), {"one", "two"}).has_value());
    EXPECT_FALSE(firstUnrecordedLine(project.path(), {}).has_value());
}

TEST(RecordProgress, ReviewCaptions)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(autoDelayCaption(0), "Auto Delay (0 sec.)");
    EXPECT_EQ(autoDelayCaption(15), "Auto Delay (1.5 sec.)");
    EXPECT_EQ(autoDelayCaption(20), "Auto Delay (2 sec.)");
    EXPECT_EQ(playTempoCaption(25), "Play Tempo (+25 %)");
    EXPECT_EQ(progressText("12.1", 175), "12.1/175");
}
