/*
 * Tests saveReplacing and DraftFile. saveReplacing hands a writer callback a Draft, which has a
 * path and an open descriptor, and puts the draft over the target only when the writer returns ok.
 * DraftFile renames a recording's draft through its stages. The checks cover the mode taken from
 * the umask, the draft's hidden name in the target's folder, the flush before the rename, and that
 * failures, exceptions and impossible targets leave the old file and no draft. Small helpers read,
 * list and write through the draft's descriptor.
 */
#include "base/DraftFile.h"
#include "base/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FileSyncLog.h"
#include "QStringPrinting.h"

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;
using namespace orv::files;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes straight to the draft's descriptor. Fewer bytes written than asked counts as a failure.
Status writeBytes(const Draft &draft, const QByteArray &bytes)
{
    return ::write(draft.fd, bytes.constData(), size_t(bytes.size())) == bytes.size() ? Status{} : fail("short write");
}

// Masking with 07777 keeps only the permission bits and drops the file type. The zeroed struct
// gives 0 when stat fails.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Sets the process umask for one test and puts the old one back.
struct Umask {
    mode_t before;
    // umask returns the previous mask, which the destructor puts back.
    explicit Umask(mode_t mask) : before(::umask(mask)) {}
    ~Umask() { ::umask(before); }
};

} // namespace

TEST(SaveFile, ReplacesTheTargetWholeWithTheUmaskMode)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("take.wav");
    // On the first pass (022) the target does not exist yet. Each pass ends by writing "old", so
    // the later passes find that content.
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        const Umask umask(mask);
        QString draftPath;
        const Status saved = saveReplacing(target, [&](const Draft &draft) {
            draftPath = draft.path;
            EXPECT_EQ(read(target), mask == 022 ? "<missing>" : "old"); // untouched while the draft is written
            return writeBytes(draft, "new");
        });
        ASSERT_TRUE(saved.ok()) << saved.reason();
        EXPECT_EQ(QFileInfo(draftPath).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFileInfo(draftPath).fileName().startsWith('.')) << draftPath.toStdString();
        EXPECT_EQ(read(target), "new");
        // The mode follows the umask: 0666 & ~022 is 0644, ~077 gives 0600, and ~002 gives 0664.
        EXPECT_EQ(modeOf(target), 0666 & ~mask);
        // Only the target remains, so the draft was renamed over it and not copied.
        EXPECT_EQ(entries(dir.path()), QStringList{"take.wav"});
        // Puts back a target holding "old" for the next pass.
        QFile::remove(target);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
}

// The saved file's data is on the disk before it takes the target's name.
TEST(SaveFile, TheDraftIsFlushedBeforeItTakesTheName)
{
    // Without the preloaded recorder no file calls would be seen, so the test stops here.
    ASSERT_TRUE(orv::test::FileSyncLog::preloaded()) << "the file-sync recorder is not preloaded";
    QTemporaryDir dir;
    const QString target = dir.filePath("take.wav");
    QString draftPath;
    QStringList calls;
    {
        const orv::test::FileSyncLog log;
        const Status saved = saveReplacing(target, [&](const Draft &draft) {
            draftPath = draft.path;
            return writeBytes(draft, "new");
        });
        ASSERT_TRUE(saved.ok()) << saved.reason();
        // The calls are copied out inside the block, while the log object still exists.
        calls = log.calls();
    }
    // The rename is found by its recorded text. indexOf gives -1 when it is absent, which the
    // first check reports.
    const int renamed = int(calls.indexOf("rename " + draftPath + " -> " + target));
    const int flushed = orv::test::FileSyncLog::flushOf(calls, draftPath);
    ASSERT_GE(renamed, 0) << "the draft was never renamed over the target:" << orv::test::FileSyncLog::shown(calls);
    EXPECT_GE(flushed, 0) << "the draft was never flushed:" << orv::test::FileSyncLog::shown(calls);
    // The draft's flush must come earlier in the list than its rename.
    EXPECT_LT(flushed, renamed) << "the draft was flushed after its rename:" << orv::test::FileSyncLog::shown(calls);
}

TEST(SaveFile, LibrariesCanOpenTheDraftByName)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("book.xlsx");
    const Status saved = saveReplacing(target, [](const Draft &draft) {
        // Opening the draft again by path, with truncation, shows that the draft exists under
        // draft.path while the writer runs. Code that only takes a file name can therefore write
        // it.
        QFile byName(draft.path);
        if (!byName.open(QIODevice::WriteOnly | QIODevice::Truncate) || byName.write("by name") != 7)
            return Status(fail("cannot open the draft by name"));
        return Status{};
    });
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(read(target), "by name");
    EXPECT_EQ(entries(dir.path()), QStringList{"book.xlsx"});
}

// A refused or interrupted save leaves the old file and no draft behind.
TEST(SaveFile, FailedOrInterruptedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("take.wav");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    // The writer writes part of the data and then fails, and its reason comes back unchanged.
    const Status refused = saveReplacing(target, [](const Draft &draft) {
        (void)writeBytes(draft, "half");
        return Status(fail("The encoder failed."));
    });
    EXPECT_EQ(refused.reason(), "The encoder failed.");
    // An exception from the writer passes out of saveReplacing. The draft is still gone afterwards
    // (checked below).
    EXPECT_THROW((void)saveReplacing(target, [](const Draft &draft) -> Status {
        (void)writeBytes(draft, "half");
        throw std::runtime_error("interrupted");
    }), std::runtime_error);
    EXPECT_EQ(read(target), "old");
    EXPECT_EQ(entries(dir.path()), QStringList{"take.wav"});
}

TEST(SaveFile, RefusesTargetsThatCannotBeFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder.wav");
    int writes = 0;
    const auto writer = [&](const Draft &) { ++writes; return Status{}; };
    // The targets are an empty path, an existing folder, and a file in a missing folder.
    for (const QString &target : {QString(), dir.filePath("folder.wav"), dir.filePath("missing/take.wav")}) {
        const Status saved = saveReplacing(target, writer);
        EXPECT_FALSE(saved.ok()) << target.toStdString();
        // The reason names the file the user asked for, not the draft.
        EXPECT_TRUE(saved.reason().contains(QFileInfo(target).fileName())) << saved.reason();
        EXPECT_FALSE(saved.reason().contains(".part-")) << saved.reason();
    }
    // The writer was never called, so these targets are refused before any draft is made.
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(entries(dir.path()), QStringList{"folder.wav"});
    // Nothing was created inside the folder that was given as a target.
    EXPECT_TRUE(entries(dir.filePath("folder.wav")).isEmpty());
}

// A recording's draft changes its kind by name only (growing, stopped, refused,
// complete), and a flush that fails keeps it where it is: it may be the recording's only
// copy.
TEST(DraftFile, ARecordingsDraftKeepsItsTagAndOutlivesAFailedFlush)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Line.wav");
    // growingBeside makes a draft next to the target. Its path ends in "-<tag>", and every later
    // name keeps that tag.
    auto draft = orv::files::DraftFile::growingBeside(target);
    ASSERT_TRUE(draft.ok()) << draft.reason();
    const QString growing = draft->path();
    // The tag is whatever follows the last '-'.
    const QString tag = growing.section('-', -1);
    ASSERT_EQ(::write(draft->fd(), "RIFF", 4), 4);
    // After markStopped, leftStoppedDrafts finds the draft and leftGrowingDrafts finds none, so
    // the listings go by the kind in the name.
    ASSERT_TRUE(draft->markStopped().ok());
    EXPECT_EQ(draft->path(), dir.path() + "/.Line.wav.stop-" + tag);
    EXPECT_EQ(orv::files::leftStoppedDrafts(dir.path()).size(), 1u);
    EXPECT_TRUE(orv::files::leftGrowingDrafts(dir.path()).empty());
    // markRefused renames the draft once more; it is now listed as refused and no longer as
    // stopped.
    ASSERT_TRUE(draft->markRefused().ok());
    const QString refused = dir.path() + "/.Line.wav.refused-" + tag;
    EXPECT_EQ(draft->path(), refused);
    EXPECT_EQ(orv::files::leftRefusedDrafts(dir.path()).size(), 1u);
    EXPECT_TRUE(orv::files::leftStoppedDrafts(dir.path()).empty());
    // completeName only reports the ".part-" name. The path stays the refused one.
    EXPECT_EQ(draft->completeName(), dir.path() + "/.Line.wav.part-" + tag);

    ::close(draft->fd()); // the flush of it fails
    // The failed finish keeps the refused name and the four bytes written, so the recording is not
    // lost.
    EXPECT_FALSE(draft->finishGrowing().ok());
    EXPECT_EQ(draft->path(), refused);
    QFile kept(refused);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("RIFF"));
}
