// A project folder on a file system without file locks (preloaded: every flock fails,
// as on a network mount whose lock manager is missing). Recordings are written and
// takes saved there as anywhere, the openings of this program still keep off its own
// drafts, a left draft is dealt with at the next start, and the folder is named once.
// A lock refused for any other reason makes no draft and leaves no file behind.
#include "StreamedSound.h"
#include "StudioFixture.h"
#include "base/DraftFile.h"
#include "base/FileLock.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeDrafts.h"
#include "recorder/core/TakeSave.h"
#include "recorder/core/TakeStream.h"

#include <QDir>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <cerrno>
#include <dlfcn.h>

using namespace orv;
using namespace orv::take;
using namespace orv::take::test;

namespace {

// The preloaded flock's error, set for the rest of the test program.
void flockFailsWith(int error)
{
    using Setter = void (*)(int);
    const auto set = reinterpret_cast<Setter>(::dlsym(RTLD_DEFAULT, "orv_flock_fails_with"));
    ASSERT_NE(set, nullptr) << "the test runs with the flock that fails preloaded";
    set(error);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const audio::WavSpec kSpec{48000, 2, audio::SampleFormat::Pcm16};

} // namespace

// First in the program: the folder is told once, whatever the error and however often met.
TEST(NoFileLocks, TheFolderIsToldOnceInARun)
{
    flockFailsWith(ENOLCK);
    studio::test::StudioFixture f;
    EXPECT_FALSE(files::folderWithoutLocksToTell()) << "nothing met yet";
    for (int i = 0; i < 2; ++i) {
        auto draft = files::DraftFile::beside(f.projectFolder + "/Line.wav");
        ASSERT_TRUE(draft.ok()) << draft.reason();
    }
    const auto told = files::folderWithoutLocksToTell();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->folder, f.projectFolder);
    EXPECT_EQ(told->reason, files::systemReason(ENOLCK));
    EXPECT_FALSE(files::folderWithoutLocksToTell()) << "once a run";
    EXPECT_EQ(entriesOf(f.projectFolder), QStringList()) << "drafts never placed go with their objects";
}

TEST(NoFileLocks, ARecordingIsSavedWholeAndLeavesNoDraftWhateverTheFileSystemAnswers)
{
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL}) {
        SCOPED_TRACE(files::systemReason(error).toStdString());
        flockFailsWith(error);
        studio::test::StudioFixture f;
        f.setScript({studio::test::line(1, "Line")});
        const auto sound = std::make_shared<const audio::Sound>(sweep(700));
        auto stream = TakeStream::start(f.projectFolder + "/Line.wav", kSpec);
        handOn(*stream, *sound, 0, sound->frames());
        stream->stopped();
        ScriptDurations durations(f.db);
        saveTheWholeTake(f.projectFolder, durations, std::move(stream), sound, kSpec);
    }
}

// Without locks the program's own openings still exclude one another: a recovery while
// a recording runs leaves its draft alone; once the program is gone (the draft is a
// plain file again) the next start keeps it as a recording cut off.
TEST(NoFileLocks, TheRecoveryLeavesTheDraftsOfThisProgramAloneAndDealsWithLeftOnes)
{
    flockFailsWith(ENOLCK);
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    const auto sound = std::make_shared<const audio::Sound>(sweep(700));
    auto stream = TakeStream::start(f.projectFolder + "/Line.wav", kSpec);
    handOn(*stream, *sound, 0, sound->frames());
    QString growing;
    ASSERT_TRUE(eventually([&] {
        const auto drafts = files::leftGrowingDrafts(f.projectFolder);
        growing = drafts.size() == 1 ? drafts.front().path : QString();
        return !growing.isEmpty() && isWholeWav(growing);
    }));
    ScriptDurations durations(f.db);
    const DraftRecovery during = recoverDrafts(f.projectFolder, &durations);
    EXPECT_FALSE(during.worthTelling()) << during.message();
    EXPECT_TRUE(during.removed.isEmpty()) << during.removed.join("; ");
    EXPECT_EQ(entriesOf(f.projectFolder), QStringList{QFileInfo(growing).fileName()});

    // The program's end as a kill leaves it: the draft stays, no longer held.
    ASSERT_EQ(::link(QFile::encodeName(growing).constData(), QFile::encodeName(growing + "-left").constData()), 0);
    stream.reset();
    ASSERT_EQ(::rename(QFile::encodeName(growing + "-left").constData(), QFile::encodeName(growing).constData()), 0);
    const DraftRecovery after = recoverDrafts(f.projectFolder, &durations);
    EXPECT_EQ(after.cutOff.size(), 1) << after.message();
    EXPECT_TRUE(files::leftGrowingDrafts(f.projectFolder).empty());
}

// A lock the system refuses for another reason than a lack of locks: no draft is made,
// and the attempt leaves nothing behind.
TEST(NoFileLocks, ALockRefusedForAnotherReasonMakesNoDraftAndLeavesNoFile)
{
    flockFailsWith(EIO);
    studio::test::StudioFixture f;
    auto draft = files::DraftFile::beside(f.projectFolder + "/Line.wav");
    ASSERT_FALSE(draft.ok());
    EXPECT_TRUE(draft.reason().contains(files::systemReason(EIO))) << draft.reason();
    EXPECT_EQ(entriesOf(f.projectFolder), QStringList());
    flockFailsWith(ENOLCK);
}
