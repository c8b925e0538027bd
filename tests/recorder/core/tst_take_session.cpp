// The take session's decisions without a window: which sound a save writes, what a
// start of recording does to a playback, where a tagged line's take goes, and a
// recording kept through a failed save. The audio controls are stood in for; the
// folder, the files and the settings database are real.
#include "StudioFixture.h"
#include "audio/codec/SoundFile.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeSession.h"
#include "studio/core/LineCursor.h"

#include <QFile>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

using namespace orv;
using namespace orv::take;

namespace {

audio::SoundPtr tone(int ms, float level = 0.25f)
{
    return std::make_shared<const audio::Sound>(audio::Sound{48000, 1, std::vector<float>(size_t(48 * ms), level)});
}

// The recorder and players as far as the session sees them.
struct Controls : AudioPort {
    bool recordingNow = false;
    bool playingNow = false;
    int playbackStops = 0;
    audio::SoundPtr held;
    bool isRecording() const override { return recordingNow; }
    void stopRecording() override { recordingNow = false; }
    bool isPlaying() const override { return playingNow; }
    void stopPlayback() override
    {
        playingNow = false;
        ++playbackStops;
    }
    audio::SoundPtr recordedSound() const override { return held; }
};

struct SessionFixture {
    studio::test::StudioFixture files;
    Controls controls;
    ScriptDurations durations{files.db};
    session::LineSession line;
    studio::LineCursor cursor{files.db, line};   // the current script's one writer
    TakeSession session{line, controls, durations};

    SessionFixture()
    {
        files.setScript(studio::test::numberedLines(2));
        line.openScript(files.projectFolder, "script.docx", "Batch 1");
        show("Line_00001");
    }
    // The line the script half's cursor publishes.
    void show(const QString &name, bool tagged = false)
    {
        session::LineState state;
        state.fileName = name;
        state.tagged = tagged;
        line.setLine(state);
    }
    QString take(const QString &name = "Line_00001") const { return files.projectFolder + "/" + name + ".wav"; }
    qint64 lengthOnDisk(const QString &path) const
    {
        auto sound = audio::readSoundFile(path.toStdString());
        return sound ? sound->durationMs() : -1;
    }
    QString duration(const QString &name = "Line_00001") const { return files.db.findLine(name).value()->duration; }
    void record(int ms)
    {
        ASSERT_TRUE(session.prepareRecording({}, false).ok());
        controls.recordingNow = true;
        session.recordingStarted();
        controls.held = tone(ms);
        controls.recordingNow = false;
    }
};

} // namespace

TEST(TakeSession, ATestRecordingOnTheSetupPageNeverReplacesAPendingEdit)
{
    SessionFixture f;
    ASSERT_TRUE(audio::writeWavFile(f.take().toStdString(), *tone(2000), {}).ok());
    f.session.openEditor(tone(2000));
    f.session.editChanged(tone(1500, 0.5f)); // an edit handed over

    f.session.openSetup();
    f.record(700);
    EXPECT_FALSE(f.session.recordingStopped(true)) << "a test recording is no line's take";
    f.session.closeSetup(session::Page::Editor);
    EXPECT_EQ(f.session.state(), TakeState::Edited);

    auto saved = f.session.saveEdit({}, false);
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(f.lengthOnDisk(f.take()), 1500);
    EXPECT_EQ(f.duration(), "00:01.500");
}

TEST(TakeSession, RecordStopsAPlaybackAndKeepsItsStopWhileItRuns)
{
    SessionFixture f;
    f.session.openEditor(tone(1000));
    f.controls.playingNow = true;
    ASSERT_TRUE(f.session.prepareRecording({}, false).ok());
    EXPECT_EQ(f.controls.playbackStops, 1);
    f.controls.recordingNow = true;
    f.session.recordingStarted();
    EXPECT_EQ(f.session.afterPlayback(), AfterPlayback::KeepRecording);
    EXPECT_FALSE(f.session.savePending()) << "a recording on the editor page goes into the edit";
    f.controls.recordingNow = false;
    EXPECT_EQ(f.session.afterPlayback(), AfterPlayback::Idle);
    f.session.setMode(session::OperatingMode::Review);
    f.session.closeEditor();
    EXPECT_EQ(f.session.afterPlayback(), AfterPlayback::ReviewNext);
}

TEST(TakeSession, AFailedSaveKeepsTheRecordingForItsLineUntilASaveSucceeds)
{
    SessionFixture f;
    f.record(800);
    ASSERT_TRUE(f.session.recordingStopped(true));
    QFile::rename(f.files.projectFolder, f.files.projectFolder + "_away"); // the folder is gone
    EXPECT_FALSE(f.session.saveRecording({}, false).ok());
    EXPECT_TRUE(f.session.savePending());
    EXPECT_EQ(f.duration(), QString());

    // The window moved on, and the recorder holds another sound meanwhile.
    f.show("Line_00002");
    f.controls.held = tone(100);
    QFile::rename(f.files.projectFolder + "_away", f.files.projectFolder);
    // The next Record saves it first, to the line it was recorded for.
    ASSERT_TRUE(f.session.prepareRecording({}, false).ok());
    EXPECT_FALSE(f.session.savePending());
    EXPECT_EQ(f.lengthOnDisk(f.take()), 800);
    EXPECT_EQ(f.duration(), "00:00.800");
    EXPECT_FALSE(QFile::exists(f.take("Line_00002")));
}

// A recording that holds nothing (its input delivered no sound) is refused as that,
// and nothing of it waits: the next Record starts.
TEST(TakeSession, NothingRecordedIsToldOnceAndNothingWaits)
{
    SessionFixture f;
    f.record(0);
    ASSERT_TRUE(f.session.recordingStopped(true));
    auto saved = f.session.saveRecording({}, false);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.reason(), "The take of line \"Line_00001\" was not saved: nothing was recorded.");
    EXPECT_FALSE(f.session.savePending());
    EXPECT_TRUE(f.session.prepareRecording({}, false).ok());
}

TEST(TakeSession, ALineWhoseNameCannotHaveATakeIsNotRecorded)
{
    SessionFixture f;
    for (const QString &name : {QStringLiteral("../x"), QStringLiteral("a/b"), QString(300, QLatin1Char('n'))}) {
        f.show(name);
        const Status refused = f.session.prepareRecording({}, false);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.reason().contains(name)) << "the message names the line";
    }
    f.session.openSetup();
    EXPECT_TRUE(f.session.prepareRecording({}, false).ok()) << "a test recording names no take";
}

TEST(TakeSession, ARecordingSavedForATaggedLineGoesUnderItsTagName)
{
    SessionFixture f;
    const QString tagged = f.files.projectFolder + "/TAG_Line_00001.wav";
    ASSERT_TRUE(audio::writeWavFile(tagged.toStdString(), *tone(300), {}).ok());
    f.show("Line_00001", true);

    f.record(400);
    ASSERT_TRUE(f.session.recordingStopped(true));
    auto saved = f.session.saveRecording({}, true);
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(saved->path, tagged);
    EXPECT_EQ(saved->backUps.size(), 1);
    EXPECT_EQ(f.lengthOnDisk(tagged), 400);
}
