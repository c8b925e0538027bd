// The take's save on real folders, a real settings database and real WAV files, as
// one table of faults: after each, the files on disk and the Script row say that
// nothing was lost, nothing was written outside the project folder and its BU_Takes,
// and the Duration is stored only for a take that is in place.
#include "StudioFixture.h"
#include "audio/codec/SoundFile.h"
#include "recorder/core/ScriptDurations.h"
#include "base/DraftFile.h"
#include "base/SystemFailure.h"
#include "recorder/core/TakeDrafts.h"
#include "recorder/core/TakeSave.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "FileSyncLog.h"
#include "PermissionChecks.h"
#include "QStringPrinting.h"
#include "SmallDisk.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;
using namespace orv::take;

namespace {

audio::SoundPtr tone(int ms)
{
    return std::make_shared<const audio::Sound>(audio::Sound{48000, 1, std::vector<float>(size_t(48 * ms), 0.25f)});
}

// Every file and link under `root`, relative to it, hidden ones too; a back-up's
// time of day shows as "<time>".
QStringList filesUnder(const QString &root)
{
    static const QRegularExpression time(QStringLiteral("_BU_\\d\\d_\\d\\d_\\d\\d"));
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next()).replace(time, QStringLiteral("_BU_<time>"));
    found.sort();
    return found;
}

qint64 takeLengthMs(const QString &path)
{
    auto sound = audio::readSoundFile(path.toStdString());
    return sound ? sound->durationMs() : -1;
}

using orv::test::WithoutPermissionOverride;

using orv::test::FileSizeLimit;

struct Fault {
    const char *what;
    QString fileName;
    bool earlierTake;                                   // Line.wav of 200 ms before the save
    std::function<void(const QString &project)> arrange; // the fault itself, before the save
    std::function<void(const QString &project)> tidy;    // undone after the save
    bool saved;                                          // the save succeeds
    QStringList filesAfter;                              // files under the scratch folder afterwards
    bool readOnly = false;                               // needs the permission checks
    bool sizeLimit = false;
    std::optional<mode_t> umask = {};                    // for the earlier take and the save
    QString step = {};                                   // the step the reason names
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// Sets the process umask for its time.
class Umask {
public:
    explicit Umask(std::optional<mode_t> mask) : m_before(::umask(mask.value_or(0))) { if (!mask) ::umask(m_before); }
    ~Umask() { ::umask(m_before); }
    mode_t mask() const
    {
        const mode_t now = ::umask(0);
        ::umask(now);
        return now;
    }

private:
    mode_t m_before;
};

void giveAway(const QString &path, mode_t mode)
{
    ::chown(QFile::encodeName(path).constData(), orv::test::otherUser(), orv::test::otherUser());
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Saves a 1500 ms take of the fault's line with the fault arranged, and checks what is
// left: the files, the take and its back-ups, and the Duration stored only for a take in place.
void saveWith(const Fault &fault)
{
    SCOPED_TRACE(fault.what);
    studio::test::StudioFixture f;
    const Umask umask(fault.umask);
    std::vector<shell::ScriptLine> lines{studio::test::line(1, "Line")};
    if (fault.fileName != "Line")
        lines.push_back(studio::test::line(2, fault.fileName));
    f.setScript(lines);
    f.sql("UPDATE Script SET Duration = '00:00.200'");
    const QString project = f.projectFolder;
    const QString earlier = project + "/Line.wav";
    if (fault.earlierTake) {
        ASSERT_TRUE(audio::writeWavFile(earlier.toStdString(), *tone(200), {}).ok());
        QFile file(earlier);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate::currentDate(), QTime(10, 0, 0)), QFileDevice::FileModificationTime);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    if (fault.arrange)
        fault.arrange(project);
    const QByteArray earlierBytes = bytesOf(earlier);
    const mode_t earlierMode = modeOf(earlier);

    ScriptDurations durations(f.db);
    Result<SavedTake> saved = fail("not run");
    {
        WithoutPermissionOverride checked;
        std::unique_ptr<FileSizeLimit> limit;
        if (fault.sizeLimit)
            limit = std::make_unique<FileSizeLimit>(4096);
        saved = saveTake({project, fault.fileName, false, tone(1500), {}}, durations);
    }
    if (fault.tidy)
        fault.tidy(project);
    QLocale::setDefault(QLocale::c());

    EXPECT_EQ(saved.ok(), fault.saved) << (saved.ok() ? "" : saved.reason());
    QStringList expected = fault.filesAfter;
    expected.sort();
    EXPECT_EQ(filesUnder(f.dir.path()), expected);
    const auto row = f.db.findLine(fault.fileName);
    ASSERT_TRUE(row.ok() && *row);
    if (fault.saved) {
        EXPECT_EQ(takeLengthMs(earlier), 1500);
        EXPECT_EQ((*row)->duration, "00:01.500");
        EXPECT_EQ(modeOf(earlier), 0666 & ~umask.mask()) << "the new take has the mode of any new file";
        for (const QString &backUp : saved->backUps) {
            EXPECT_TRUE(bytesOf(backUp) == earlierBytes) << backUp << " differs from the earlier take";
            EXPECT_EQ(modeOf(backUp), earlierMode) << backUp << ": a back-up keeps the earlier take's mode";
        }
    } else {
        EXPECT_FALSE(saved.reason().isEmpty());
        EXPECT_TRUE(saved.reason().contains(fault.step)) << saved.reason();
        EXPECT_EQ((*row)->duration, "00:00.200") << "no Duration for a take that is not there";
        if (fault.earlierTake) {
            EXPECT_TRUE(bytesOf(earlier) == earlierBytes) << "the earlier take, byte for byte";
        }
    }
}

} // namespace

TEST(TakeSave, EveryFaultKeepsTheEarlierTakeAndStoresNothing)
{
    const QString longName = QString(300, QLatin1Char('n'));
    const auto readOnly = [](const QString &project) { ::chmod(QFile::encodeName(project).constData(), 0555); };
    const auto writable = [](const QString &project) { ::chmod(QFile::encodeName(project).constData(), 0755); };
    const std::vector<Fault> faults{
        {"parent path", "../../x", false, {}, {}, false, {"Orvane.mdb"}},
        {"absolute path", "/abs/x", false, {}, {}, false, {"Orvane.mdb"}},
        {"sub-folder", "a/b", true, {}, {}, false, {"Orvane.mdb", "project/Line.wav"}},
        {"300-byte name", longName, false, {}, {}, false, {"Orvane.mdb"}},
        {"read-only folder", "Line", false, readOnly, writable, false, {"Orvane.mdb"}, true},
        {"read-only folder with a take", "Line", true, readOnly, writable, false, {"Orvane.mdb", "project/Line.wav"}, true},
        {"full disk", "Line", true, {}, {}, false, {"Orvane.mdb", "project/Line.wav"}, false, true},
        {"back-up name taken", "Line", true,
         [](const QString &project) {
             QDir().mkpath(project + "/BU_Takes");
             QFile taken(project + "/BU_Takes/Line_BU_10_00_00.wav");
             taken.open(QIODevice::WriteOnly);
             taken.write("older back-up");
         },
         {}, true, {"Orvane.mdb", "project/BU_Takes/Line_BU_<time>.wav", "project/BU_Takes/Line_BU_<time>_2.wav",
                    "project/Line.wav"}},
        {"dangling link as the take", "Line", false,
         [](const QString &project) { QFile::link("/nowhere/gone.wav", project + "/Line.wav"); }, {}, true,
         {"Orvane.mdb", "project/BU_Takes/Line_BU_<time>.wav", "project/Line.wav"}},
        {"BU_Takes a link out of the folder", "Line", true,
         [](const QString &project) { QFile::link(project + "/../outside", project + "/BU_Takes"); }, {}, false,
         {"Orvane.mdb", "project/BU_Takes", "project/Line.wav"}},
        // The link leads to a folder that exists: nothing may be written there.
        {"BU_Takes a link to a folder outside", "Line", true,
         [](const QString &project) {
             QDir().mkpath(project + "/../outside");
             QFile::link(project + "/../outside", project + "/BU_Takes");
         },
         {}, false, {"Orvane.mdb", "project/Line.wav"}}, // the link to a folder is no file, "outside" stays empty
        {"umask 077", "Line", true, {}, {}, true,
         {"Orvane.mdb", "project/BU_Takes/Line_BU_<time>.wav", "project/Line.wav"}, false, false, mode_t(077)},
    };
    for (const Fault &fault : faults)
        saveWith(fault);
}

// The rename over the take is refused after the back-up was made (a folder with the
// sticky bit, the take and the folder another user's): the undo removes the back-up and
// the draft, leaves the earlier take as it was and stores no Duration.
TEST(TakeSave, ARenameRefusedAfterTheBackUpKeepsTheEarlierTakeAndStoresNothing)
{
    if (orv::test::otherUser() == uid_t(-1))
        GTEST_SKIP() << "only root can give the take and its folder to another user";
    saveWith({"rename refused after the back-up", "Line", true,
              [](const QString &project) {
                  giveAway(project + "/Line.wav", 0644);
                  giveAway(project, 01777);
              },
              [](const QString &project) { ::chmod(QFile::encodeName(project).constData(), 0755); }, false,
              {"Orvane.mdb", "project/Line.wav"}, true, false, {}, "(renaming)"});
}

// Each refusal says what happened and what to do about it, and only that.
TEST(TakeSave, EachRefusalSaysWhatHappenedAndOnlyThat)
{
    const struct {
        const char *what;
        int ms;              // of the sound to save; 0: nothing was recorded
        bool folderGone;
        QStringList says, saysNot;
    } cases[] = {
        {"nothing recorded", 0, false, {"was not saved: nothing was recorded."}, {"kept", "space", "folder"}},
        {"no project folder", 300, true, {"(no project folder)", "The recording is kept: bring the project folder back"},
         {"space", "permission"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        studio::test::StudioFixture f;
        ScriptDurations durations(f.db);
        const QString folder = c.folderGone ? f.projectFolder + "/gone" : f.projectFolder;
        auto saved = saveTake({folder, "Line", false, tone(c.ms), {}}, durations);
        ASSERT_FALSE(saved.ok());
        for (const QString &said : c.says)
            EXPECT_TRUE(saved.reason().contains(said)) << saved.reason();
        for (const QString &notSaid : c.saysNot)
            EXPECT_FALSE(saved.reason().contains(notSaid)) << saved.reason();
    }
    const struct {
        QString reason, remedy;
    } remedies[] = {
        {"Writing /p/Line.wav failed: the disk is full.", "free some space on its disk"},
        {"Cannot write /p/Line.wav: System error : " + files::systemReason(ENOSPC), "free some space on its disk"},
        {"Writing /p/Line.wav failed: " + files::systemReason(EACCES) + ".", "give the project folder write permission"},
        {"Writing /p/Line.wav failed: " + files::systemReason(EIO) + ".", "fix what the reason names"},
    };
    for (const auto &r : remedies)
        EXPECT_EQ(remedyForRefusal(r.reason), r.remedy) << r.reason;
}

// A disk too full for the take: the refusal says how much room to free, and freeing
// that much is enough for the next save.
TEST(TakeSave, AFullDiskSaysHowMuchRoomTheSaveNeedsAndThatMuchIsEnough)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    const QString project = f.projectFolder;
    struct MountedSmallDisk {
        explicit MountedSmallDisk(const QString &at) : folder(at), mounted(orv::test::SmallDisk(at, 4 << 20).mounted()) {}
        ~MountedSmallDisk()
        {
            if (mounted)
                orv::test::SmallDisk::unmount(folder);
        }
        const QString folder;
        const bool mounted;
    } disk(project);
    if (!disk.mounted)
        GTEST_SKIP() << "a small disk of its own is mounted only as root";
    const QString filler = project + "/filler";
    {
        QFile fill(filler); // leaves room for the take's header, not for its sound
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        ASSERT_EQ(fill.write(QByteArray((4 << 20) - (8 << 10), 'x')), (4 << 20) - (8 << 10));
    }
    ScriptDurations durations(f.db);
    const audio::SoundPtr sound = tone(5000);
    auto refused = saveTake({project, "Line", false, sound, {}}, durations);
    ASSERT_FALSE(refused.ok());
    const auto asked = QRegularExpression("free at least ([0-9]+\\.[0-9]{2}) MB on its disk").match(refused.reason());
    ASSERT_TRUE(asked.hasMatch()) << refused.reason();
    EXPECT_TRUE(QDir(project).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")).isEmpty());

    const qint64 freed = qint64(asked.captured(1).toDouble() * 1e6);
    ASSERT_TRUE(QFile::resize(filler, QFileInfo(filler).size() - freed));
    auto saved = saveTake({project, "Line", false, sound, {}}, durations);
    EXPECT_TRUE(saved.ok()) << "after freeing " << freed << " bytes: " << (saved.ok() ? QString() : saved.reason());
}

TEST(TakeSave, NamesTheLineWhenRefusing)
{
    studio::test::StudioFixture f;
    ScriptDurations durations(f.db);
    auto saved = saveTake({f.projectFolder, "../x", false, tone(100), {}}, durations);
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.reason().contains("\"../x\"")) << saved.reason();
}

// A Duration the database refuses (read-only, locked, full) undoes nothing: the new take
// is in place and the line's other name (plain or TAG_) goes, both earlier files kept
// in BU_Takes, byte for byte; a length mark is left, the save says the Duration waits,
// and the next start stores it (or the next save, once the database takes it).
TEST(TakeSave, AStoreRefusedLeavesTheTakeInPlaceAndItsDurationWaiting)
{
    struct RefusingStore : DurationStore {
        bool refusing = true;
        QStringList stored;
        Status storeDuration(const QString &fileName, const QString &duration) override
        {
            if (refusing)
                return fail("the database is read-only");
            stored << fileName + "=" + duration;
            return {};
        }
    };
    const struct {
        const char *what;
        bool tagged;
        QStringList earlier; // the line's files before the save
        QString take;        // the new take's name
        bool retriedBySave;  // the Duration is stored by the next save, else by the next start
    } cases[] = {
        {"no earlier take", false, {}, "Line.wav", false},
        {"plain over plain", false, {"Line.wav"}, "Line.wav", true},
        {"tagged over plain", true, {"Line.wav"}, "TAG_Line.wav", false},
        {"plain over tagged", false, {"TAG_Line.wav"}, "Line.wav", true},
        {"tagged over both", true, {"Line.wav", "TAG_Line.wav"}, "TAG_Line.wav", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        studio::test::StudioFixture f;
        f.setScript({studio::test::line(1, "Line"), studio::test::line(2, "Other")});
        std::map<QString, QByteArray> before;
        int ms = 200;
        for (const QString &name : c.earlier) {
            const QString path = f.projectFolder + "/" + name;
            ASSERT_TRUE(audio::writeWavFile(path.toStdString(), *tone(ms += 100), {}).ok());
            before[name] = bytesOf(path);
        }
        RefusingStore store;
        auto saved = saveTake({f.projectFolder, "Line", c.tagged, tone(900), {}}, store);
        ASSERT_TRUE(saved.ok()) << saved.reason();
        EXPECT_TRUE(saved->durationWaits.contains("read-only")) << saved->durationWaits;
        EXPECT_TRUE(durationWaitingText(*saved, "Line").contains("waits")) << durationWaitingText(*saved, "Line");
        EXPECT_EQ(takeLengthMs(f.projectFolder + "/" + c.take), 900);
        QStringList files = filesUnder(f.projectFolder);
        files.replaceInStrings(QRegularExpression("\\.part-[A-Za-z0-9]+$"), ".part-<tag>");
        const QStringList inFolder = files.filter(QRegularExpression("^[^/]+$"));
        EXPECT_EQ(inFolder, QStringList({"." + c.take + ".length.part-<tag>", c.take}));
        const QStringList backUps = saved->backUps;
        EXPECT_EQ(files.filter(QRegularExpression("^BU_Takes/")).size(), c.earlier.size());
        EXPECT_EQ(backUps.size(), c.earlier.size());
        for (const auto &earlier : before) {
            const QByteArray &bytes = earlier.second;
            const bool kept = std::any_of(backUps.begin(), backUps.end(), [&](const QString &b) { return bytesOf(b) == bytes; });
            EXPECT_TRUE(kept) << earlier.first << " is not kept in BU_Takes";
        }

        store.refusing = false;
        if (c.retriedBySave) {
            ASSERT_TRUE(saveTake({f.projectFolder, "Other", false, tone(400), {}}, store).ok());
        } else {
            // The start says it stored a Duration that waited, not that it recovered a take.
            const DraftRecovery start = recoverDrafts(f.projectFolder, &store);
            EXPECT_TRUE(start.recovered.isEmpty()) << start.recovered.join("; ");
            EXPECT_EQ(start.durationsStored, QStringList{f.projectFolder + "/" + c.take + ": 00:00.900"});
            EXPECT_EQ(start.title(), "Duration Stored");
            EXPECT_TRUE(start.message().startsWith("The Duration of these takes, which had waited for the settings "
                                                   "database, is stored now:"))
                << start.message();
        }
        EXPECT_TRUE(store.stored.contains("Line=00:00.900")) << store.stored.join("; ");
        EXPECT_TRUE(files::leftDrafts(f.projectFolder).empty()) << "the length mark goes once stored";
    }
}

// A length mark whose Duration the database refuses again at the next start stays for
// the start after it, and the box says the Duration waits.
TEST(TakeSave, AWaitingDurationRefusedAgainAtTheStartStillWaits)
{
    struct RefusingStore : DurationStore {
        Status storeDuration(const QString &, const QString &) override { return fail("the database is locked"); }
    } refusing;
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    ASSERT_TRUE(saveTake({f.projectFolder, "Line", false, tone(900), {}}, refusing).ok());
    const DraftRecovery start = recoverDrafts(f.projectFolder, &refusing);
    EXPECT_TRUE(start.recovered.isEmpty());
    ASSERT_EQ(start.durationsWaiting.size(), 1);
    EXPECT_TRUE(start.message().contains(f.projectFolder + "/Line.wav")) << start.message();
    ASSERT_EQ(files::leftDrafts(f.projectFolder).size(), 1u);
    ScriptDurations durations(f.db);
    EXPECT_EQ(recoverDrafts(f.projectFolder, &durations).durationsStored, QStringList{f.projectFolder + "/Line.wav: 00:00.900"});
    EXPECT_EQ(f.db.findLine("Line").value()->duration, "00:00.900");
}

TEST(TakeSave, LeftOversOfAnInterruptedSaveGoAndTakesFollowTheUmask)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    for (const char *left : {".Line.wav.part-a1B2c3", ".Other.wav.part-XyZ987"}) {
        QFile part(f.projectFolder + "/" + left);
        part.open(QIODevice::WriteOnly);
        part.write(QByteArray(1000, 'x'));
    }
    QFile keep(f.projectFolder + "/.notes.part-kept");
    keep.open(QIODevice::WriteOnly);
    ScriptDurations durations(f.db);
    auto saved = saveTake({f.projectFolder, "Line", true, tone(300), {}}, durations);
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(saved->path, f.projectFolder + "/TAG_Line.wav");
    EXPECT_EQ(filesUnder(f.projectFolder), QStringList({".notes.part-kept", "TAG_Line.wav"}));

    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(saved->path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// A take reaches the disk before its name, and its name before its Duration: the draft's
// data is flushed before the draft is renamed over the line's take, the folder's list is
// flushed after that rename, and the Duration's own flush in the settings database
// comes only then.
TEST(TakeSave, TheTakeIsOnDiskBeforeItsNameAndItsNameBeforeItsDuration)
{
    ASSERT_TRUE(orv::test::FileSyncLog::preloaded()) << "the file-sync recorder is not preloaded";
    const struct {
        const char *what;
        bool earlierTake;
        bool tagged;
    } cases[] = {
        {"first take", false, false},
        {"over an earlier take", true, false},
        {"tagged over an earlier take", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        studio::test::StudioFixture f;
        f.setScript({studio::test::line(1, "Line")});
        const QString project = f.projectFolder;
        if (c.earlierTake) {
            ASSERT_TRUE(audio::writeWavFile((project + "/Line.wav").toStdString(), *tone(200), {}).ok());
        }
        const QString name = c.tagged ? QStringLiteral("TAG_Line.wav") : QStringLiteral("Line.wav");
        ScriptDurations durations(f.db);
        QStringList calls;
        {
            const orv::test::FileSyncLog log;
            auto saved = saveTake({project, "Line", c.tagged, tone(900), {}}, durations);
            ASSERT_TRUE(saved.ok()) << saved.reason();
            calls = log.calls();
        }
        const QString seen = orv::test::FileSyncLog::shown(calls);
        const QRegularExpression renameOfDraft("^rename " + QRegularExpression::escape(project + "/.") + "(" +
                                               QRegularExpression::escape(name) + "\\.part-\\w+) -> " +
                                               QRegularExpression::escape(project + "/" + name) + "$");
        const int renamed = int(calls.indexOf(renameOfDraft));
        ASSERT_GE(renamed, 0) << "the draft was never renamed over the take:" << seen;
        const QString draft = project + "/." + renameOfDraft.match(calls[renamed]).captured(1);
        const int flushed = orv::test::FileSyncLog::flushOf(calls, draft);
        const int listed = orv::test::FileSyncLog::flushOf(calls, project, renamed);
        const int stored = orv::test::FileSyncLog::flushOf(calls, f.dbPath);
        EXPECT_GE(flushed, 0) << "the draft's data was never flushed:" << seen;
        EXPECT_LT(flushed, renamed) << "the draft's data was flushed after its rename:" << seen;
        EXPECT_GT(listed, renamed) << "the folder was not flushed after the rename:" << seen;
        EXPECT_GE(stored, 0) << "the Duration was never flushed:" << seen;
        EXPECT_GT(stored, listed) << "the Duration was flushed before the folder:" << seen;
    }
}
