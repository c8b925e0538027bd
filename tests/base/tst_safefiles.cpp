#include "base/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orv::files;

namespace {

void touch(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(SafeFiles, FreeNameSkipsFilesLinksAndPromisedNames)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    EXPECT_EQ(freeName(folder, "take.wav"), "take.wav");
    touch(folder.filePath("take.wav"));
    QFile::link(folder.filePath("gone.wav"), folder.filePath("take_2.wav")); // dangling
    EXPECT_EQ(freeName(folder, "take.wav"), "take_3.wav");
    EXPECT_EQ(freeName(folder, "take.wav", [](const QString &name) { return name == "take_3.wav"; }), "take_4.wav");
    touch(folder.filePath("notes"));
    EXPECT_EQ(freeName(folder, "notes"), "notes_2");
}

TEST(SafeFiles, MoveNeverReplaces)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wav"), b = dir.filePath("b.wav"), c = dir.filePath("c.wav");
    touch(a, "first");
    touch(b, "second");
    EXPECT_FALSE(moveWithoutReplacing(a, b).ok());
    QFile kept(b);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "second");
    EXPECT_TRUE(moveWithoutReplacing(a, c).ok());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(c));
}

TEST(SafeFiles, CopyNeverReplacesLeavesNoPartAndFollowsTheUmask)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wav"), b = dir.filePath("b.wav"), c = dir.filePath("c.wav");
    touch(a, "first");
    touch(b, "second");
    const mode_t previous = ::umask(027);
    EXPECT_FALSE(copyWithoutReplacing(a, b).ok());
    EXPECT_TRUE(copyWithoutReplacing(a, c).ok());
    ::umask(previous);
    for (const auto &[path, content] : {std::pair{b, QByteArray("second")}, std::pair{c, QByteArray("first")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.wav", "b.wav", "c.wav"}));
    EXPECT_FALSE(copyWithoutReplacing(dir.filePath("missing.wav"), dir.filePath("d.wav")).ok());
    EXPECT_FALSE(QFile::exists(dir.filePath("d.wav")));
}
