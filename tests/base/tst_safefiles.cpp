/*
 * Tests the orv::files helpers in a fresh temporary folder per test: choosing a free name, moving,
 * copying, hard linking, replacing a target in one step and syncing a folder. Local helpers write,
 * read and list files, so each test can compare file contents and the exact set of folder entries
 * before and after a call. A refused call must return a failed Status with a reason and leave the
 * folder as it was. The last test needs either a second file system or root with protected hard
 * links, and it skips whichever case the machine cannot set up.
 */
#include "base/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PermissionChecks.h"
#include "QStringPrinting.h"

#include <iostream>
#include <sys/stat.h>

using namespace orv::files;

namespace {

// Creates or truncates the file and writes the content. A failed ASSERT_TRUE here only returns
// from this helper, not from the calling test.
void touch(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives "<missing>" when the file cannot be opened, so one comparison checks both that the file
// exists and what it holds.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Lists hidden entries and links too, without "." and "..", sorted by name, so a leftover draft or
// stray copy makes the comparison fail.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(SafeFiles, FreeNameSkipsFilesLinksAndPromisedNames)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // In an empty folder the asked name comes back unchanged.
    EXPECT_EQ(freeName(folder, "take.wav"), "take.wav");
    touch(folder.filePath("take.wav"));
    QFile::link(folder.filePath("gone.wav"), folder.filePath("take_2.wav")); // dangling
    // take.wav is a file and take_2.wav is a dangling link, so numbering goes past both and gives
    // take_3.
    EXPECT_EQ(freeName(folder, "take.wav"), "take_3.wav");
    // The predicate stands for names already promised elsewhere. Refusing take_3.wav through it
    // moves the answer on to take_4.
    EXPECT_EQ(freeName(folder, "take.wav", [](const QString &name) { return name == "take_3.wav"; }), "take_4.wav");
    touch(folder.filePath("notes"));
    // A name without an extension gets the number at its end.
    EXPECT_EQ(freeName(folder, "notes"), "notes_2");
}

TEST(SafeFiles, MoveNeverReplaces)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wav"), b = dir.filePath("b.wav"), c = dir.filePath("c.wav");
    touch(a, "first");
    touch(b, "second");
    // The move onto an existing file fails, and b keeps its own content.
    EXPECT_FALSE(moveWithoutReplacing(a, b).ok());
    QFile kept(b);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "second");
    // To a free name the move succeeds and the source name no longer exists.
    EXPECT_TRUE(moveWithoutReplacing(a, c).ok());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(c));
}

TEST(SafeFiles, CopyKeepsContentModeAndAskedDate)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("take.wav");
    touch(original, QByteArray(200000, 'a') + "end"); // more than one buffer
    QFile file(original);
    // The 250 ms fraction makes the equality check on the dated copy also cover the sub-second
    // part of the time.
    const QDateTime written = QDateTime::fromString("2020-05-01T10:00:00.250", Qt::ISODate);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    // An unusual read-only mode for owner and group, which both copies must reproduce.
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    // LastWriteTime::Original gives the copy the source's modification time. The default call on
    // the next line leaves a fresh time, checked below.
    ASSERT_TRUE(copyWithoutReplacing(original, dir.filePath("dated.wav"), LastWriteTime::Original).ok());
    ASSERT_TRUE(copyWithoutReplacing(original, dir.filePath("fresh.wav")).ok());
    for (const char *copy : {"dated.wav", "fresh.wav"}) {
        const QFileInfo info(dir.filePath(copy));
        EXPECT_EQ(read(info.filePath()), read(original)) << copy;
        EXPECT_EQ(info.permissions(), QFileInfo(original).permissions()) << copy;
    }
    EXPECT_EQ(QFileInfo(dir.filePath("dated.wav")).lastModified(), written);
    EXPECT_GT(QFileInfo(dir.filePath("fresh.wav")).lastModified(), written);
    // Besides the two copies and the source, no temporary file remains.
    EXPECT_EQ(entries(dir.path()), (QStringList{"dated.wav", "fresh.wav", "take.wav"}));
}

// A copy never replaces a name that is taken, even by a dangling link, and a copy
// that cannot be made leaves nothing behind.
TEST(SafeFiles, CopyNeverReplacesAndLeavesNothingWhenRefused)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("take.wav");
    touch(original, "take");
    touch(dir.filePath("kept.wav"), "kept");
    QFile::link(dir.filePath("gone.wav"), dir.filePath("link.wav"));
    QDir(dir.path()).mkdir("folder");
    // The snapshot is taken after setup, so the final comparison shows that no refused copy left
    // anything behind.
    const QStringList before = entries(dir.path());
    // One row for each reason a copy is refused: the name is taken by a file, the name is a
    // dangling link, the source is missing, the source is a folder, the destination folder is
    // missing, or the destination is empty.
    const struct {
        QString from, to;
    } refused[] = {
        {original, dir.filePath("kept.wav")},
        {original, dir.filePath("link.wav")},
        {dir.filePath("missing.wav"), dir.filePath("new.wav")},
        {dir.filePath("folder"), dir.filePath("new.wav")},
        {original, dir.filePath("missing/new.wav")},
        {original, QString()},
    };
    for (const auto &c : refused) {
        const orv::Status copied = copyWithoutReplacing(c.from, c.to);
        EXPECT_FALSE(copied.ok()) << c.from.toStdString() << " -> " << c.to.toStdString();
        // Every refusal carries a reason the user can be shown.
        EXPECT_FALSE(copied.reason().isEmpty());
    }
    EXPECT_EQ(read(dir.filePath("kept.wav")), "kept");
    // The dangling link is still a link and has not been turned into a regular file.
    EXPECT_TRUE(QFileInfo(dir.filePath("link.wav")).isSymLink());
    EXPECT_EQ(entries(dir.path()), before);
}

TEST(SafeFiles, ReplaceIsOneStepAndLeavesTheTargetWhenRefused)
{
    QTemporaryDir dir;
    // The draft has the hidden ".part-" form of name in the target's folder.
    const QString draft = dir.filePath(".take.wav.part-a1B2c3d4"), take = dir.filePath("take.wav");
    touch(draft, "new");
    touch(take, "old");
    // After the replace only take.wav remains, holding the draft's content, so the draft name is
    // gone.
    ASSERT_TRUE(replaceAtomically(draft, take).ok());
    EXPECT_EQ(read(take), "new");
    EXPECT_EQ(entries(dir.path()), QStringList{"take.wav"});
    // A missing source fails, its reason names the target, and the target keeps its content.
    const orv::Status refused = replaceAtomically(dir.filePath("missing"), take);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.reason().contains(take)) << refused.reason();
    EXPECT_EQ(read(take), "new");
}

TEST(SafeFiles, LinkKeepsTheFileInPlaceAndNeverReplaces)
{
    QTemporaryDir dir;
    const QString take = dir.filePath("take.wav"), second = dir.filePath("second.wav");
    touch(take, "take");
    touch(dir.filePath("kept.wav"), "kept");
    QFile::link(dir.filePath("gone.wav"), dir.filePath("link.wav"));
    ASSERT_TRUE(linkWithoutReplacing(take, second).ok());
    // Equal inode numbers show that both names point at one file.
    struct stat a {}, b {};
    ASSERT_EQ(::stat(QFile::encodeName(take).constData(), &a), 0);
    ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino) << "a second name of the same file, no copy";
    const QStringList before = entries(dir.path());
    // Each destination is taken: by a file, by a dangling link, and by the name just linked.
    for (const QString &to : {dir.filePath("kept.wav"), dir.filePath("link.wav"), second})
        EXPECT_FALSE(linkWithoutReplacing(take, to).ok()) << to;
    EXPECT_FALSE(linkWithoutReplacing(dir.filePath("missing.wav"), dir.filePath("new.wav")).ok());
    EXPECT_EQ(read(dir.filePath("kept.wav")), "kept");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.wav")).isSymLink());
    EXPECT_EQ(entries(dir.path()), before);
    // Syncing works on an existing folder and fails on a missing one.
    EXPECT_TRUE(syncFolder(dir.path()).ok());
    EXPECT_FALSE(syncFolder(dir.filePath("missing")).ok());
}

// Where the system refuses a hard link (another file system; another user's file the
// linker may not write, under protected hard links) the second name is a copy with the
// file's content, mode and date.
TEST(SafeFiles, WhereALinkIsRefusedTheSecondNameIsAFaithfulCopy)
{
    // A folder under /dev/shm, usually a separate memory file system on Linux. isValid is false
    // where it cannot be made, and that case is then skipped.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/orv-XXXXXX"));
    QFile protectedLinks("/proc/sys/fs/protected_hardlinks");
    // Only when the kernel setting reads "1" is a link to another user's file refused, so only
    // then can that case run.
    const bool linksProtected = protectedLinks.open(QIODevice::ReadOnly) && protectedLinks.readAll().trimmed() == "1";
    const struct {
        const char *what;
        bool otherUser;      // the file is given away, not put on another file system
        // False when the machine lacks what the case needs; the case is then reported and skipped.
        bool canRun;
    } cases[] = {
        {"another file system", false, elsewhere.isValid()},
        {"another user's file", true, ::geteuid() == 0 && linksProtected},
    };
    int ran = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.canRun) {
            std::cout << "case not possible on this machine: " << c.what << std::endl;
            continue;
        }
        QTemporaryDir dir;
        // For another user's file, the original lies beside the link in the same folder, so only
        // ownership stops the link. Otherwise it lies on the other file system.
        const QString take = (c.otherUser ? dir.path() : elsewhere.path()) + "/take.wav";
        const QString second = dir.filePath("second.wav");
        touch(take, QByteArray(100000, 't'));
        QFile file(take);
        const QDateTime written = QDateTime::fromString("2020-05-01T10:00:00", Qt::ISODate);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        if (c.otherUser) {
            // Handing the file to the id from orv::test::otherUser needs root, which canRun
            // required for this case.
            ASSERT_EQ(::chown(QFile::encodeName(take).constData(), orv::test::otherUser(), orv::test::otherUser()), 0);
        }
        // Mode 0444 is read-only for everyone, and the copy must carry it too (checked below).
        ASSERT_EQ(::chmod(QFile::encodeName(take).constData(), 0444), 0);
        {
            // The guard object lives only for the link call, inside its own block.
            orv::test::WithoutPermissionOverride checked;
            const orv::Status kept = linkWithoutReplacing(take, second);
            ASSERT_TRUE(kept.ok()) << kept.reason();
        }
        struct stat a {}, b {};
        ASSERT_EQ(::stat(QFile::encodeName(take).constData(), &a), 0);
        ASSERT_EQ(::stat(QFile::encodeName(second).constData(), &b), 0);
        // A differing device or inode shows that the second name is a separate file.
        EXPECT_FALSE(a.st_dev == b.st_dev && a.st_ino == b.st_ino) << "a copy, as no link was allowed";
        EXPECT_TRUE(read(second) == read(take));
        EXPECT_EQ(b.st_mode & 07777, 0444u);
        EXPECT_EQ(QFileInfo(second).lastModified(), written);
        EXPECT_TRUE(entries(dir.path()).contains("second.wav"));
        // In the other-user case the original also lies in dir, giving two entries. Otherwise only
        // the copy is there.
        EXPECT_EQ(entries(dir.path()).size(), c.otherUser ? 2 : 1);
        ++ran;
    }
    // When no case could run, the test reports a skip rather than a pass.
    if (ran == 0)
        GTEST_SKIP() << "no case of a refused link can be made on this machine";
}
