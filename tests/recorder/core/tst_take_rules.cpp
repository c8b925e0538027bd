/*
 * Tests for the take rules on a scratch project folder: turning rate codes into hertz, picking the
 * analyzer resolution at its thresholds, counting the takes in a folder, finding the first script
 * line without a take, and wording the review captions.
 */
#include "recorder/core/RecordProgress.h"
#include "recorder/core/RecordingFormat.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"
#include "TouchFile.h"

using namespace orv::take;
using orv::test::touch;

TEST(RecordingFormat, RatesAndResolutions)
{
    EXPECT_EQ(frequencyHz(1), 11025);
    EXPECT_EQ(frequencyHz(2), 22050);
    EXPECT_EQ(frequencyHz(4), 44100);
    EXPECT_EQ(frequencyHz(7), 192000);
    // A code outside the known ones gives 0 Hz.
    EXPECT_EQ(frequencyHz(-1), 0);
    // Each pair of values straddles one step, so moving a boundary by one shows: 5000 still gives
    // 106, and 300000 still gives 103.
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

    // Only a.wav, TAG_b.wav and c.WAV count. So the extension matches in any case, a tagged name
    // is a take, and neither BU_Takes nor a folder counts.
    const RecordProgress normal = recordProgress(project.path(), 175);
    EXPECT_EQ(normal.count, 3);
    EXPECT_EQ(normal.value, 3);
    EXPECT_EQ(normal.text, "3/175");
    EXPECT_FALSE(normal.overfull);

    // The value stops at the total of 2, while the text keeps the real count 3.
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
    // "two" counts as recorded through TAG_two.wav. "two_alt" wins over "three" because the list's
    // order decides, though "three" sorts first by letter.
    EXPECT_EQ(firstUnrecordedLine(project.path(), {"one", "two", "two_alt", "three"}).value_or(""), "two_alt");
    EXPECT_FALSE(firstUnrecordedLine(project.path(), {"one", "two"}).has_value());
    EXPECT_FALSE(firstUnrecordedLine(project.path(), {}).has_value());
}

TEST(RecordProgress, ReviewCaptions)
{
    // The C locale makes the caption use a decimal point.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(autoDelayCaption(0), "Auto Delay (0 sec.)");
    // The delay is in tenths of a second: 15 shows as 1.5, and 20 shows as 2 with no trailing
    // zero.
    EXPECT_EQ(autoDelayCaption(15), "Auto Delay (1.5 sec.)");
    EXPECT_EQ(autoDelayCaption(20), "Auto Delay (2 sec.)");
    EXPECT_EQ(playTempoCaption(25), "Play Tempo (+25 %)");
    EXPECT_EQ(progressText("12.1", 175), "12.1/175");
}
