// The rename wizard on real folders: listing, rule renames that never replace a file,
// renames per a real workbook list, re-dating by hours.

#include "rename/core/FileList.h"
#include "rename/core/ReDate.h"
#include "rename/core/RenamePerList.h"
#include "rename/core/RenameRun.h"
#include "import/office/Office.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace orv::rename;

namespace {

// A scratch folder owned by a QTemporaryDir, which removes it with everything in it when the
// Folder is destroyed. Each test or case makes its own, so no leftover file from one can change
// another's listing.
class Folder {
public:
    // With no name this is the folder itself; with a name it is that entry inside it.
    QString path(const QString &name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    // Each file holds "x" unless given other content; several tests store a file's own name in it
    // so that after a rename the content shows which file ended up where.
    void write(const QString &name, const QByteArray &content = "x") const
    {
        QFile file(path(name));
        // An ASSERT inside a void helper only leaves this helper, so a failed open is recorded but
        // the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        // An entry that cannot be opened reads as "<missing>", so a comparison against expected
        // content fails with a readable value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Directories and hidden entries are included and sorted by name, so a run that left a stray
    // file, an Original_Files folder or a half-done rename changes this list.
    QStringList names() const { return QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name); }
    // The workbook is copied next to the files it names, because renamePerList is given only the
    // workbook path and renames in the workbook's folder.
    QString copyFixture(const QString &workbook) const
    {
        QFile::copy(orv::test::fixturePath("rename/" + workbook), path(workbook));
        return path(workbook);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

// Patterns are split at ";" and match in any case, so "*.DOC" finds c.doc and "*.txt" finds A.TXT.
// The hidden file and the directory "sub.txt" are never listed, even where a pattern matches them.
// The order ignores case, so A.TXT comes before b.txt. A folder that does not exist gives an empty
// list rather than an error.
TEST(FileList, PatternsAnyCaseNoHiddenFilesSorted)
{
    Folder folder;
    for (const char *name : {"b.txt", "A.TXT", "c.doc", "d.wav", ".hidden.txt"})
        folder.write(name);
    QDir(folder.path()).mkdir("sub.txt");
    EXPECT_EQ(listFiles(folder.path(), "*.txt;*.DOC"), (QStringList{"A.TXT", "b.txt", "c.doc"}));
    EXPECT_EQ(listFiles(folder.path(), "*.*"), (QStringList{"A.TXT", "b.txt", "c.doc", "d.wav"}));
    EXPECT_TRUE(listFiles(folder.path() + "/gone", "*.*").isEmpty());
}

// Every case starts with 1.wav, 2.wav, A.WAV and A.wav, each holding its own name, and renameAll
// must refuse the whole list: same listing, same content in 2.wav. "Freed only later" differs from
// RenamesInListOrder only in order: 1→2 comes while 2.wav still exists. The 300-character name
// cannot be created, so that failure comes after 1.wav→one.wav was already done, which must be
// undone.
TEST(RenameRun, ClashesAndBadNamesRenameNothing)
{
    const struct {
        const char *what;
        std::vector<NamePair> pairs;
    } cases[] = {
        {"target exists", {{"1.wav", "2.wav"}}},
        {"names that differ only in case are two files", {{"A.WAV", "A.wav"}}},
        {"two entries to one name", {{"1.wav", "x.wav"}, {"2.wav", "x.wav"}}},
        {"a rename onto a name freed only later", {{"1.wav", "2.wav"}, {"2.wav", "3.wav"}}},
        {"a name that leaves the folder", {{"1.wav", "../1.wav"}}},
        {"a name with a slash", {{"1.wav", "sub/1.wav"}}},
        {"a file that has gone", {{"1.wav", "one.wav"}, {"gone.wav", "two.wav"}}},
        {"a rename failing after another was done", {{"1.wav", "one.wav"}, {"2.wav", QString(300, 'n')}}},
    };
    // A fresh folder per case, since a case that wrongly renamed something would otherwise spoil
    // the next one's starting state.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        for (const char *name : {"1.wav", "2.wav", "A.WAV", "A.wav"})
            folder.write(name, name);
        const QStringList before = folder.names();
        orv::Status renamed = renameAll(folder.path(), c.pairs);
        EXPECT_FALSE(renamed.ok());
        EXPECT_TRUE(renamed.reason().contains("Nothing was renamed")) << renamed.reason();
        EXPECT_EQ(folder.names(), before);
        // 2.wav is a rename target in several cases; its unchanged content shows it was neither
        // overwritten nor replaced by a moved file.
        EXPECT_EQ(folder.read("2.wav"), "2.wav");
    }
}

TEST(RenameRun, ControlCharactersInNewNamesAreRefusedLikeASlash)
{
    // Newline, tab, carriage return, ESC, DEL, BEL and 0x1F alone cover control characters in and
    // beyond the usual whitespace; the slash is the already-refused case they are compared with.
    const QString refused[] = {"line\nbreak.wav", "tab\t.wav", "cr\r.wav", QString("esc") + QChar(0x1B) + ".wav",
                               QString("del") + QChar(0x7F) + ".wav", QString("bell") + QChar(0x07), QString(QChar(0x1F)),
                               "sub/1.wav"};
    for (const QString &name : refused) {
        Folder folder;
        folder.write("1.wav");
        orv::Status renamed = renameAll(folder.path(), {{"1.wav", name}});
        ASSERT_FALSE(renamed.ok()) << name;
        // The refused name is quoted as it stands, control characters included.
        EXPECT_EQ(renamed.reason(), "Nothing was renamed: \"" + name + "\" cannot be a file name.");
        EXPECT_EQ(folder.names(), QStringList{"1.wav"});
    }
    // Blanks and text beyond ASCII are names; a file that has a control character in its
    // name can still be given a clean one.
    Folder folder;
    folder.write("old\nname.wav");
    folder.write("2.wav");
    const QString accepted = QString::fromUtf8("spaced name \xc3\xa9\xe2\x9c\x93 \xc2\xa0.wav");
    // Only new names are checked: an existing file whose name holds a newline is accepted as the
    // source, and spaces and non-ASCII characters are accepted in a new name.
    ASSERT_TRUE(renameAll(folder.path(), {{"old\nname.wav", "clean.wav"}, {"2.wav", accepted}}).ok());
    // "clean.wav" sorts before the accepted name because 'c' comes before 's'.
    EXPECT_EQ(folder.names(), (QStringList{"clean.wav", accepted}));
}

TEST(RenamePerList, ControlCharactersInNewNamesAreRefused)
{
    Folder folder;
    folder.write("a.wav", "a");
    const QString workbook = folder.path("list.xlsx");
    // A one-row workbook written into the folder itself, so that folder is the one renamed in; the
    // message counts rows from 1.
    ASSERT_TRUE(orv::office::writeXlsxSheet(workbook, {{"a.wav", "line\nbreak.wav"}}).ok());
    const PerListOutcome outcome = renamePerList(workbook, QString());
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.message, "Nothing was renamed. Row 1 of the list: \"line\nbreak.wav\" cannot be a file name.");
    // The list file stays and no Original_Files folder appears, so the refusal comes before any
    // copy is made.
    EXPECT_EQ(folder.names(), (QStringList{"a.wav", "list.xlsx"}));
}

TEST(RenameRun, RenamesInListOrder)
{
    Folder folder;
    for (const char *name : {"1.wav", "2.wav", "same.wav"})
        folder.write(name, name);
    // 2 -> 3 first frees "2" for 1 -> 2; an unchanged entry is left alone.
    ASSERT_TRUE(renameAll(folder.path(), {{"2.wav", "3.wav"}, {"1.wav", "2.wav"}, {"same.wav", "same.wav"}}).ok());
    // Renames run in list order, so 2→3 first frees "2.wav" for 1→2; the contents then show
    // 1.wav's data under 2.wav and 2.wav's under 3.wav.
    EXPECT_EQ(folder.names(), (QStringList{"2.wav", "3.wav", "same.wav"}));
    EXPECT_EQ(folder.read("2.wav"), "1.wav");
    EXPECT_EQ(folder.read("3.wav"), "2.wav");
}

TEST(RenamePerList, SwapEmptyNewNameAndNumbers)
{
    Folder folder;
    folder.write("take1.wav", "one");
    folder.write("take2.wav", "two");
    folder.write("notes.txt", "notes");
    folder.write("7", "seven");
    const QDateTime written = QDateTime::fromString("2020-05-01T10:00:00", Qt::ISODate);
    QFile take(folder.path("take1.wav"));
    // QFile::setFileTime needs an open file, hence ReadWrite; this fixed time lets the check below
    // tell whether the date survived.
    ASSERT_TRUE(take.open(QIODevice::ReadWrite) && take.setFileTime(written, QFileDevice::FileModificationTime));
    take.close();
    const PerListOutcome outcome = renamePerList(folder.copyFixture("swap.xlsx"), QString());
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.message, "Renaming completed.");
    // newNames gives each listed file's new name in list order: the two takes swapped, notes.txt
    // unchanged and the file "7" given "seven.txt".
    EXPECT_EQ(outcome.newNames, (QStringList{"take2.wav", "take1.wav", "notes.txt", "seven.txt"}));
    EXPECT_EQ(folder.read("take1.wav"), "two");
    EXPECT_EQ(folder.read("take2.wav"), "one");
    EXPECT_EQ(QFileInfo(folder.path("take2.wav")).lastModified(), written); // the copy keeps the date
    EXPECT_EQ(folder.read("notes.txt"), "notes");
    EXPECT_EQ(folder.read("seven.txt"), "seven");
    EXPECT_FALSE(QFile::exists(folder.path("7")));
    // Every listed file is kept in Original_Files under its old name, including notes.txt, whose
    // name did not change.
    EXPECT_EQ(QDir(folder.path("Original_Files")).entryList(QDir::Files, QDir::Name),
              (QStringList{"7", "notes.txt", "take1.wav", "take2.wav"}));
    // With an empty second argument the workbook's folder is the project folder.
    EXPECT_EQ(outcome.projectFolder, folder.path());
}

// In the program's own folder, rows that would rename its database, settings file or
// log, or give one of their names, are left out and named in the message.
TEST(RenamePerList, TheProgramsOwnFilesAreLeftOut)
{
    Folder folder;
    folder.write("Orvane.mdb", "database");
    folder.write("Error.log", "log");
    folder.write("take1.wav", "one");
    folder.write("take2.wav", "two");
    const QString workbook = folder.path("list.xlsx");
    // One row renames the database, one gives a new name equal to the log's, and one is an
    // ordinary rename; only the last may run.
    ASSERT_TRUE(orv::office::writeXlsxSheet(workbook, {{"Orvane.mdb", "old.mdb"},
                                                       {"take1.wav", "first.wav"},
                                                       {"take2.wav", "Error.log"}}));
    // The second argument is the program's folder; here it is the same folder as the files, which
    // is what makes the first two rows refused.
    const PerListOutcome outcome = renamePerList(workbook, folder.path());

    EXPECT_TRUE(outcome.completed);
    // The left-out names come first in the message, then the usual completion text, so the run
    // still counts as completed.
    EXPECT_TRUE(outcome.message.startsWith("Orvane.mdb, Error.log are Orvane's own files")) << outcome.message;
    EXPECT_TRUE(outcome.message.endsWith("Renaming completed.")) << outcome.message;
    // Rows left out do not appear in newNames, and take2.wav keeps its name and content.
    EXPECT_EQ(outcome.newNames, QStringList{"first.wav"});
    EXPECT_EQ(folder.read("Orvane.mdb"), "database");
    EXPECT_EQ(folder.read("Error.log"), "log");
    EXPECT_EQ(folder.read("take2.wav"), "two");
    EXPECT_EQ(folder.read("first.wav"), "one");
}

// Each fixture is a refused list. The first four report why, while a list of 1002 rows is refused
// with an empty message, one row over the 1001 accepted below.
TEST(RenamePerList, RefusedListsMoveNothing)
{
    const struct {
        const char *workbook;
        bool reported;
    } cases[] = {
        {"missing.xlsx", true}, // a listed file is not there
        {"escape.xlsx", true},  // a new name outside the folder
        {"clash.xlsx", true},   // a new name taken by an unlisted file
        {"toolong.xlsx", true}, // fails on the way: everything is put back
        {"rows1002.xlsx", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.workbook);
        Folder folder;
        folder.write("a.wav", "a");
        folder.write("keep.wav", "keep");
        folder.write("f1.txt");
        const QString workbook = folder.copyFixture(c.workbook);
        const QStringList before = folder.names();
        const PerListOutcome outcome = renamePerList(workbook, QString());
        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(outcome.message.isEmpty(), !c.reported) << outcome.message;
        // The listing is taken after the workbook is copied in, so an unchanged listing also means
        // no Original_Files folder was made.
        EXPECT_EQ(folder.names(), before);
        EXPECT_EQ(folder.read("keep.wav"), "keep");
        // The escape case's new name must not have been created beside the temporary folder.
        EXPECT_FALSE(QFile::exists(folder.path("../outside.wav")));
    }
}

TEST(RenamePerList, LongestListEmptyListAndTheSecondRun)
{
    Folder folder;
    for (int i = 1; i <= 1001; ++i)
        folder.write(QString("f%1.txt").arg(i));
    // 1001 rows, one per file, is the longest list that runs; g1001.txt shows the last row was
    // carried out.
    PerListOutcome outcome = renamePerList(folder.copyFixture("rows1001.xlsx"), QString());
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.newNames.size(), 1001);
    EXPECT_TRUE(QFile::exists(folder.path("g1001.txt")));

    Folder empty;
    outcome = renamePerList(empty.copyFixture("empty.xlsx"), QString());
    EXPECT_TRUE(outcome.completed);
    // Even an empty list completes and creates Original_Files.
    EXPECT_TRUE(QDir(empty.path("Original_Files")).exists());
    outcome = renamePerList(empty.path("empty.xlsx"), QString());
    EXPECT_FALSE(outcome.completed);
    // A second run in a folder that already has Original_Files is refused with
    // kOriginalFilesRefusal.
    EXPECT_EQ(outcome.message, kOriginalFilesRefusal);

    // No workbook path, or a workbook that does not exist, ends without a message.
    EXPECT_TRUE(renamePerList(QString(), QString()).message.isEmpty());
    EXPECT_TRUE(renamePerList(empty.path("none.xlsx"), QString()).message.isEmpty());
}

TEST(ReDate, HoursValue)
{
    // The leading number is rounded half to even: 2.5 gives 2, 3.5 gives 4 and 0.3 gives 0. Text
    // after the number is ignored, and text with no number, or none at all, gives 0.
    EXPECT_EQ(hoursValue("-240"), -240);
    EXPECT_EQ(hoursValue("2.5"), 2);
    EXPECT_EQ(hoursValue("3.5 hrs"), 4);
    EXPECT_EQ(hoursValue("0.3"), 0);
    EXPECT_EQ(hoursValue("abc"), 0);
    EXPECT_EQ(hoursValue(""), 0);
}

TEST(ReDate, ShiftsOnlyTheLastWriteTimeOfWritableVisibleFiles)
{
    // A zone with daylight time, so a shift across its start is checked too.
    setenv("TZ", "Europe/Berlin", 1);
    // tzset makes the C library read the new TZ, so local times below follow the Berlin rules.
    tzset();
    Folder folder;
    for (const char *name : {"a.wav", "readonly.wav", ".hidden.wav"})
        folder.write(name);
    QDir(folder.path()).mkdir("folder");
    // Mode 0444 makes the file read-only for everyone.
    chmod(folder.path("readonly.wav").toLocal8Bit().constData(), 0444);

    // The Saturday before the change to daylight time, with milliseconds.
    const QDateTime before = QDateTime::fromString("2024-03-30T12:00:00.750", Qt::ISODateWithMs);
    // The first entry is the access time, 1000 seconds, and the second is the modification time,
    // with 750 ms beyond the whole second.
    const timespec times[2] = {{1000, 0}, {before.toSecsSinceEpoch(), 750000000}};
    for (const char *name : {"a.wav", "readonly.wav", ".hidden.wav"})
        utimensat(AT_FDCWD, folder.path(name).toLocal8Bit().constData(), times, 0);

    orv::Result<QDateTime> read = lastModified(folder.path("a.wav"));
    ASSERT_TRUE(read.ok());
    // lastModified drops the milliseconds.
    EXPECT_EQ(read->toString(Qt::ISODateWithMs), "2024-03-30T12:00:00.000"); // whole seconds
    const QDateTime shifted = read->addSecs(24 * 3600);
    // Before is 12:00 CET, 11:00 UTC. Adding 86400 s gives 11:00 UTC on 31 March, which is 13:00
    // local because clocks moved forward that night. The format is month/day/year, two spaces,
    // then 24-hour time.
    EXPECT_EQ(formatNewDate(shifted), "03/31/2024  13:00:00"); // 24 hours later, on summer time
    ASSERT_TRUE(SetFileDateTime(folder.path("a.wav"), shifted));
    // The stored time is exactly 24 h of elapsed seconds later, not 24 h of local wall-clock time.
    EXPECT_EQ(lastModified(folder.path("a.wav"))->toSecsSinceEpoch(), before.toSecsSinceEpoch() + 24 * 3600);
    struct stat st{};
    stat(folder.path("a.wav").toLocal8Bit().constData(), &st);
    EXPECT_EQ(st.st_atim.tv_sec, 1000); // access time kept

    ASSERT_TRUE(SetFileDateTime(folder.path("a.wav"), shifted.addSecs(-240 * 3600)));
    // 31 March 11:00 UTC minus 240 h is 21 March 11:00 UTC, back on winter time: 12:00 local.
    EXPECT_EQ(formatNewDate(*lastModified(folder.path("a.wav"))), "03/21/2024  12:00:00");

    // A read-only file, a hidden file, a directory and a missing file are each refused.
    for (const char *name : {"readonly.wav", ".hidden.wav", "folder", "gone.wav"}) {
        EXPECT_FALSE(SetFileDateTime(folder.path(name), shifted)) << name;
    }
    EXPECT_EQ(lastModified(folder.path("readonly.wav"))->toSecsSinceEpoch(), before.toSecsSinceEpoch());
    // A new date given as text that cannot be read as a date is refused, and the file is left as
    // it was.
    EXPECT_FALSE(SetFileDateTime(folder.path("a.wav"), QString("not a date")));
    EXPECT_FALSE(lastModified(folder.path("gone.wav")).ok());
}
