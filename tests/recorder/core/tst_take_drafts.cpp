// A save cut off at any moment, on real folders, a real settings database and real WAV
// files: the real save runs in a child process that is killed with SIGKILL at each of
// its steps, and the take's name must hold a whole take (the earlier one or the new
// one, byte for byte) at every step and after the kill; the next start's recovery then
// puts the newest whole take in place. Both also run where the file system refuses hard
// links. The recovery's own table covers every kind of draft a cut-off save can leave;
// a draft it puts in place is renamed, then the folder flushed, then its Duration stored.
#include "FileSyncLog.h"
#include "LinksRefused.h"
#include "PermissionChecks.h"
#include "StudioFixture.h"
#include "WavFields.h"
#include "audio/codec/SoundFile.h"
#include "recorder/core/ScriptDurations.h"
#include "recorder/core/TakeDrafts.h"
#include "recorder/core/TakeSave.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "QStringPrinting.h"

#include <cmath>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;
using namespace orv::take;

namespace {

audio::SoundPtr tone(int ms, float level)
{
    return std::make_shared<const audio::Sound>(audio::Sound{48000, 1, std::vector<float>(size_t(48 * ms), level)});
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void setTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime daysAgo(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hour, 0, 0));
}

// The two takes of a line: the earlier one on disk, the new one a save writes.
struct Takes {
    QByteArray earlier;
    QByteArray fresh;
    QString freshDuration = QStringLiteral("00:01.500");
    audio::SoundPtr freshSound = tone(1500, 0.5f);

    explicit Takes(const QString &scratch)
    {
        const QString a = scratch + "/earlier.wav", b = scratch + "/fresh.wav";
        if (!audio::writeWavFile(a.toStdString(), *tone(200, 0.25f), {}).ok()
            || !audio::writeWavFile(b.toStdString(), *freshSound, {}).ok())
            qFatal("cannot write the takes");
        earlier = bytesOf(a);
        fresh = bytesOf(b);
        QFile::remove(a);
        QFile::remove(b);
    }

    QString name(const QByteArray &bytes) const
    {
        return bytes == earlier ? QStringLiteral("earlier") : bytes == fresh ? QStringLiteral("new") : QStringLiteral("other");
    }

    // Every file and link under `root` as "<path>=<earlier|new|other>", hidden ones
    // too; a draft's tag shows as "<tag>", a kept recording's time as "<time>".
    QStringList filesUnder(const QString &root) const
    {
        static const QRegularExpression tag(QStringLiteral("\\.part-[A-Za-z0-9]+$"));
        static const QRegularExpression time(QStringLiteral("_Recovered_\\d{8}-\\d{6}"));
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString shown = QDir(root).relativeFilePath(path);
            shown.replace(tag, QStringLiteral(".part-<tag>"));
            shown.replace(time, QStringLiteral("_Recovered_<time>"));
            found << shown + QLatin1Char('=') + name(bytesOf(path));
        }
        found.sort();
        return found;
    }
};

QString durationOf(const studio::test::StudioFixture &f, const QString &fileName)
{
    const auto row = f.db.findLine(fileName);
    return row.ok() && *row ? (*row)->duration : QStringLiteral("<no row>");
}

// Runs the real save in a child process that waits at each step until told to go on.
// `atStep` looks at the files while the child waits; at `killAt` the child is killed
// with SIGKILL. True when the child died of that kill.
bool saveKilledAt(SaveStep killAt, SaveRequest request, const QString &dbPath, bool linksRefused,
                  const std::function<void(SaveStep)> &atStep)
{
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(up[0]);
        ::close(down[1]);
        if (linksRefused && !orv::test::refuseHardLinks())
            ::_exit(4);
        request.onStep = [&](SaveStep step) {
            const char done = char(step);
            char go = 0;
            if (::write(up[1], &done, 1) != 1 || ::read(down[0], &go, 1) != 1)
                ::_exit(3);
        };
        shell::SettingsDb db(dbPath);
        ScriptDurations durations(db);
        const bool saved = saveTake(request, durations).ok();
        ::_exit(saved ? 0 : 1);
    }
    ::close(up[1]);
    ::close(down[0]);
    char done = 0;
    while (::read(up[0], &done, 1) == 1) {
        atStep(SaveStep(done));
        if (SaveStep(done) == killAt) {
            ::kill(child, SIGKILL);
            break;
        }
        if (::write(down[1], "g", 1) != 1)
            break;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(up[0]);
    ::close(down[1]);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The next start's recovery of `project`, in a child process on the same terms as the
// save (links refused or not). Its lists come back one a line, in four groups.
DraftRecovery recoveredAtNextStart(const QString &project, const QString &dbPath, bool linksRefused)
{
    int back[2];
    if (::pipe(back) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(back[0]);
        if (linksRefused && !orv::test::refuseHardLinks())
            ::_exit(4);
        shell::SettingsDb db(dbPath);
        ScriptDurations durations(db);
        const DraftRecovery found = recoverDrafts(project, &durations);
        const QByteArray told = QStringList({found.recovered.join('\n'), found.kept.join('\n'), found.removed.join('\n'),
                                             found.durationsFilledIn.join('\n')})
                                    .join(QStringLiteral("\n\f\n"))
                                    .toUtf8();
        const bool sent = ::write(back[1], told.constData(), size_t(told.size())) == told.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(back[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t got; (got = ::read(back[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, got);
    ::close(back[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    orv::take::DraftRecovery found;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        found.recovered = {QStringLiteral("<the recovery's process failed>")};
        return found;
    }
    const QStringList groups = QString::fromUtf8(told).split(QStringLiteral("\n\f\n"));
    const auto lines = [&](int i) { return groups.value(i).isEmpty() ? QStringList() : groups.value(i).split('\n'); };
    found.recovered = lines(0);
    found.kept = lines(1);
    found.removed = lines(2);
    found.durationsFilledIn = lines(3);
    return found;
}

nlink_t namesOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_nlink : 0;
}

} // namespace

TEST(TakeKill, AKillAtEveryStepLeavesAWholeTakeAndTheNextStartRecoversTheNewest)
{
    const SaveStep steps[] = {SaveStep::DraftWritten, SaveStep::BackedUp, SaveStep::Placed,
                              SaveStep::DurationStored};
    const struct {
        bool linksRefused, tagged;
    } kinds[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto &kind : kinds) {
        const bool linksRefused = kind.linksRefused, tagged = kind.tagged; // plain names: lambdas below take them
        for (const SaveStep killAt : steps) {
            SCOPED_TRACE(testing::Message() << (linksRefused ? "links refused, " : "") << (tagged ? "tagged, " : "")
                                            << "killed after step " << int(killAt));
            studio::test::StudioFixture f;
            f.setScript({studio::test::line(1, "Line")});
            f.sql("UPDATE Script SET Duration = '00:00.200'");
            const Takes takes(f.dir.path());
            const QString project = f.projectFolder;
            writeBytes(project + "/Line.wav", takes.earlier);
            setTime(project + "/Line.wav", daysAgo(1, 10));
            const QString take = project + (tagged ? "/TAG_Line.wav" : "/Line.wav");

            // The line's take, whichever of its names holds it.
            const auto lineTake = [&] {
                const QByteArray tag = bytesOf(project + "/TAG_Line.wav");
                return tag != "<missing>" ? tag : bytesOf(project + "/Line.wav");
            };
            int seen = 0;
            const bool killed = saveKilledAt(killAt, {project, "Line", tagged, takes.freshSound, {}}, f.dbPath,
                                             linksRefused, [&](SaveStep step) {
                ++seen;
                const QString holds = takes.name(lineTake());
                EXPECT_EQ(holds, QString(step < SaveStep::Placed ? "earlier" : "new")) << "at step " << int(step);
                // The Duration follows the take in place, and only once that is flushed.
                EXPECT_EQ(durationOf(f, "Line"), step < SaveStep::DurationStored ? QString("00:00.200") : takes.freshDuration)
                    << "at step " << int(step);
                // A second name (the back-up, the hidden one of the placed take) only where links work.
                if (step == SaveStep::BackedUp || step == SaveStep::Placed) {
                    EXPECT_EQ(namesOf(step == SaveStep::BackedUp ? project + "/Line.wav" : take), linksRefused ? 1u : 2u)
                        << "at step " << int(step);
                }
            });
            ASSERT_TRUE(killed) << "the child was not killed";
            EXPECT_EQ(seen, int(killAt) + 1);
            EXPECT_EQ(takes.name(lineTake()), QString(killAt < SaveStep::Placed ? "earlier" : "new"));

            // The next start.
            const DraftRecovery recovery = recoveredAtNextStart(project, f.dbPath, linksRefused);
            // A take the save had placed is not named as put in place now: only its Duration is stored.
            if (killAt < SaveStep::Placed) {
                EXPECT_EQ(recovery.recovered, QStringList{take});
            } else {
                EXPECT_TRUE(recovery.recovered.isEmpty()) << recovery.recovered.join("; ");
                EXPECT_EQ(recovery.durationsFilledIn, QStringList{take + ": " + takes.freshDuration});
            }
            EXPECT_TRUE(recovery.kept.isEmpty()) << recovery.kept.join("; ");
            EXPECT_TRUE(recovery.removed.isEmpty()) << recovery.removed.join("; ");
            const QString taken = tagged ? "TAG_Line.wav=new" : "Line.wav=new";
            EXPECT_EQ(takes.filesUnder(project), QStringList({"BU_Takes/Line_BU_10_00_00.wav=earlier", taken}));
            EXPECT_EQ(durationOf(f, "Line"), takes.freshDuration);
        }
    }
}

namespace {

struct LeftOver {
    const char *what;
    bool earlierTake;                                            // Line.wav, of yesterday
    std::function<void(const QString &project, const Takes &)> arrange; // the drafts
    QStringList filesAfter;                                      // under the project folder
    int recovered, kept, removed;
    QString duration;                                            // of the line afterwards
    int cutOff = 0;                                              // recordings kept beside the take
    int cutOffEmpty = 0;                                         // recordings with nothing to keep, removed
    int durationsStored = 0;                                     // that had waited for the database
    int durationsFilledIn = 0;                                   // of takes in place whose save was cut off before it
    int refused = 0;                                             // recordings the disk refused, kept beside the take
};

const QString kDraft = QStringLiteral("/.Line.wav.part-a1B2c3d4");
const QString kRecording = QStringLiteral("/.Line.wav.rec-a1B2c3d4");
const QString kStopped = QStringLiteral("/.Line.wav.stop-a1B2c3d4");
const QString kRefused = QStringLiteral("/.Line.wav.refused-a1B2c3d4");

// A recording's draft as a kill left it: its header still tells the length of its
// first writing (no frames), its frames follow, the last perhaps cut within a frame.
QByteArray cutOffRecording(const QByteArray &whole, const QByteArray &tail = {})
{
    QByteArray left = whole + tail;
    left.replace(4, 4, QByteArray("\x24\0\0\0", 4)); // RIFF: a header without data
    left.replace(40, 4, QByteArray(4, '\0'));          // data: none yet
    return left;
}

} // namespace

TEST(TakeDrafts, EveryLeftDraftIsPlacedKeptOrRemovedNeverLostBlindly)
{
    const auto whole = [](const QString &name) {
        return [name](const QString &project, const Takes &takes) { writeBytes(project + name, takes.fresh); };
    };
    const auto recording = [](const QString &name, const QByteArray &tail = {}) {
        return [name, tail](const QString &project, const Takes &takes) {
            writeBytes(project + name, cutOffRecording(takes.fresh, tail));
        };
    };
    const std::vector<LeftOver> cases{
        {"whole draft newer than the take", true, whole(kDraft),
         {"BU_Takes/Line_BU_10_00_00.wav=earlier", "Line.wav=new"}, 1, 0, 0, "00:01.500"},
        {"whole draft, no take", false, whole(kDraft), {"Line.wav=new"}, 1, 0, 0, "00:01.500"},
        {"whole draft older than the take", true,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + kDraft, takes.fresh);
             setTime(project + kDraft, daysAgo(2, 9));
         },
         {"BU_Takes/Line_BU_09_00_00.wav=new", "Line.wav=earlier"}, 0, 1, 0, "00:00.200"},
        {"draft cut short", true,
         [](const QString &project, const Takes &takes) { writeBytes(project + kDraft, takes.fresh.chopped(100)); },
         {"Line.wav=earlier"}, 0, 0, 1, "00:00.200"},
        {"draft whose header was never finished", true,
         [](const QString &project, const Takes &takes) {
             QByteArray started = takes.fresh;
             started.replace(4, 4, QByteArray("\x24\0\0\0", 4)); // the size of a header without data
             writeBytes(project + kDraft, started);
         },
         {"Line.wav=earlier"}, 0, 0, 1, "00:00.200"},
        {"empty draft", true, [](const QString &project, const Takes &) { writeBytes(project + kDraft, {}); },
         {"Line.wav=earlier"}, 0, 0, 1, "00:00.200"},
        {"draft of a file that is no take", true,
         [](const QString &project, const Takes &) { writeBytes(project + "/.Script.xlsx.part-Zz9Yy8", "PK"); },
         {".Script.xlsx.part-<tag>=other", "Line.wav=earlier"}, 0, 1, 0, "00:00.200"},
        {"whole draft of another file's name", true, whole("/.Line.WAV.part-a1B2c3"),
         {".Line.WAV.part-<tag>=new", "Line.wav=earlier"}, 0, 1, 0, "00:00.200"},
        {"whole tagged draft", true, whole("/.TAG_Line.wav.part-a1B2c3"),
         {"BU_Takes/Line_BU_10_00_00.wav=earlier", "TAG_Line.wav=new"}, 1, 0, 0, "00:01.500"},
        {"the take itself under a draft name", false,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + "/Line.wav", takes.fresh);
             ::link(QFile::encodeName(project + "/Line.wav").constData(), QFile::encodeName(project + kDraft).constData());
         },
         {"Line.wav=new"}, 0, 0, 0, "00:01.500", 0, 0, 0, 1},
        {"a length mark of a placed take", false,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + "/Line.wav", takes.fresh);
             writeBytes(project + "/.Line.wav.placed.part-a1B2c3d4", {});
         },
         {"Line.wav=new"}, 0, 0, 0, "00:01.500", 0, 0, 0, 1},
        {"a length mark of a Duration the database refused", false,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + "/Line.wav", takes.fresh);
             writeBytes(project + "/.Line.wav.length.part-a1B2c3d4", {});
         },
         {"Line.wav=new"}, 0, 0, 0, "00:01.500", 0, 0, 1},
        {"a recording stopped before its draft was finished", true, recording(kStopped),
         {"BU_Takes/Line_BU_10_00_00.wav=earlier", "Line.wav=new"}, 1, 0, 0, "00:01.500"},
        {"a stopped recording cut within a frame", true, recording(kStopped, "\x7f"),
         {"BU_Takes/Line_BU_10_00_00.wav=earlier", "Line.wav=new"}, 1, 0, 0, "00:01.500"},
        {"a stopped recording, no take", false, recording(kStopped), {"Line.wav=new"}, 1, 0, 0, "00:01.500"},
        {"a recording stopped before its first frame", true,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + kStopped, cutOffRecording(takes.fresh).left(44));
         },
         {"Line.wav=earlier"}, 0, 0, 1, "00:00.200"},
        {"a draft of another file under a length mark's name", true,
         [](const QString &project, const Takes &) { writeBytes(project + "/.Line.wav.length.part-a1B2c3d4", "PK"); },
         {".Line.wav.length.part-<tag>=other", "Line.wav=earlier"}, 0, 1, 0, "00:00.200"},
        {"two whole drafts of one take", true,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + "/.Line.wav.part-older1", takes.earlier + QByteArray());
             setTime(project + "/.Line.wav.part-older1", daysAgo(0, 0).addSecs(-1));
             writeBytes(project + kDraft, takes.fresh);
         },
         {"BU_Takes/Line_BU_10_00_00.wav=earlier", "BU_Takes/Line_BU_23_59_59.wav=earlier", "Line.wav=new"}, 1, 0, 0,
         "00:01.500"},
        {"a recording cut off before its Stop", true, recording(kRecording),
         {"Line.wav=earlier", "Line_Recovered_<time>.wav=new"}, 0, 0, 0, "00:00.200", 1},
        {"a recording cut off within a frame", true, recording(kRecording, "\x7f"),
         {"Line.wav=earlier", "Line_Recovered_<time>.wav=new"}, 0, 0, 0, "00:00.200", 1},
        {"a tagged line's recording cut off", true, recording("/.TAG_Line.wav.rec-a1B2c3d4"),
         {"Line.wav=earlier", "Line_Recovered_<time>.wav=new"}, 0, 0, 0, "00:00.200", 1},
        {"a recording cut off, no take", false, recording(kRecording), {"Line_Recovered_<time>.wav=new"}, 0, 0, 0,
         "00:00.200", 1},
        {"a recording cut off before its first frame", true,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + kRecording, cutOffRecording(takes.fresh).left(44));
         },
         {"Line.wav=earlier"}, 0, 0, 0, "00:00.200", 0, 1},
        {"a recording the disk refused to take whole", true, recording(kRefused),
         {"Line.wav=earlier", "Line_Recovered_<time>.wav=new"}, 0, 0, 0, "00:00.200", 0, 0, 0, 0, 1},
        {"a stopped recording the disk refused to take whole under its stopped name", true,
         [](const QString &project, const Takes &takes) {
             QByteArray cutShort = cutOffRecording(takes.fresh);
             cutShort.replace(40, 4, QByteArray("\xff\xff\x0f\0", 4)); // its header tells more than it holds
             writeBytes(project + kStopped, cutShort);
         },
         {"Line.wav=earlier", "Line_Recovered_<time>.wav=new"}, 0, 0, 0, "00:00.200", 0, 0, 0, 0, 1},
        {"a recording cut off beside a stopped one of the same line", true,
         [](const QString &project, const Takes &takes) {
             writeBytes(project + kRecording, cutOffRecording(takes.earlier));
             writeBytes(project + kDraft, takes.fresh);
         },
         {"BU_Takes/Line_BU_10_00_00.wav=earlier", "Line.wav=new", "Line_Recovered_<time>.wav=earlier"}, 1, 0, 0,
         "00:01.500", 1},
    };
    for (const LeftOver &c : cases) {
        SCOPED_TRACE(c.what);
        studio::test::StudioFixture f;
        f.setScript({studio::test::line(1, "Line")});
        f.sql("UPDATE Script SET Duration = '00:00.200'");
        const Takes takes(f.dir.path());
        const QString project = f.projectFolder;
        if (c.earlierTake) {
            writeBytes(project + "/Line.wav", takes.earlier);
            setTime(project + "/Line.wav", daysAgo(1, 10));
        }
        c.arrange(project, takes);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ScriptDurations durations(f.db);
        const DraftRecovery recovery = recoverDrafts(project, &durations);
        QLocale::setDefault(QLocale::c());

        QStringList expected = c.filesAfter;
        expected.sort();
        EXPECT_EQ(takes.filesUnder(project), expected);
        EXPECT_EQ(recovery.recovered.size(), c.recovered) << recovery.recovered.join("; ");
        EXPECT_EQ(recovery.kept.size(), c.kept) << recovery.kept.join("; ");
        EXPECT_EQ(recovery.removed.size(), c.removed) << recovery.removed.join("; ");
        EXPECT_EQ(recovery.cutOff.size(), c.cutOff) << recovery.cutOff.join("; ");
        EXPECT_EQ(recovery.cutOffEmpty.size(), c.cutOffEmpty) << recovery.cutOffEmpty.join("; ");
        EXPECT_EQ(durationOf(f, "Line"), c.duration);
        EXPECT_EQ(recovery.durationsStored.size(), c.durationsStored) << recovery.durationsStored.join("; ");
        EXPECT_EQ(recovery.durationsFilledIn.size(), c.durationsFilledIn) << recovery.durationsFilledIn.join("; ");
        EXPECT_EQ(recovery.refused.size(), c.refused) << recovery.refused.join("; ");
        EXPECT_EQ(recovery.worthTelling(), c.recovered + c.kept + c.cutOff + c.cutOffEmpty + c.durationsStored
                                                   + c.durationsFilledIn + c.refused
                                               > 0);
        const QString told = recovery.message();
        for (const QString &named : recovery.recovered + recovery.kept + recovery.cutOff + recovery.cutOffEmpty
                                        + recovery.durationsStored + recovery.durationsFilledIn + recovery.refused)
            EXPECT_TRUE(told.contains(named)) << told;
        // Each heading says what happened, and only what happened.
        const std::pair<const char *, int> headings[] = {
            {"left whole takes. They are in place now", c.recovered},
            {"cut off before their Stop", c.cutOff},
            {"the disk refused", c.refused},
            {"had put these takes in place. Their Duration is stored now", c.durationsFilledIn},
            {"which had waited for the settings database", c.durationsStored},
        };
        for (const auto &[heading, named] : headings)
            EXPECT_EQ(told.contains(heading), named > 0) << heading << " in: " << told;
    }
}

// A recording cut off before its Stop is named for the time its last frames were
// written, and holds every whole frame it got, beside the take it did not replace.
TEST(TakeDrafts, ACutOffRecordingIsNamedForTheTimeItsLastFramesWereWritten)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    const Takes takes(f.dir.path());
    writeBytes(f.projectFolder + "/Line.wav", takes.earlier);
    writeBytes(f.projectFolder + kRecording, cutOffRecording(takes.fresh));
    setTime(f.projectFolder + kRecording, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const DraftRecovery recovery = recoverDrafts(f.projectFolder, nullptr);
    const QString kept = f.projectFolder + "/Line_Recovered_20240305-140709.wav";
    EXPECT_EQ(recovery.cutOff, QStringList{kept});
    EXPECT_TRUE(bytesOf(kept) == takes.fresh);
    EXPECT_TRUE(bytesOf(f.projectFolder + "/Line.wav") == takes.earlier);
    EXPECT_TRUE(recovery.message().contains(kept)) << recovery.message();
}

// A recording cut off before its first frame, in a folder the user cannot write: it
// cannot be removed, so it is named as kept, with why, at every start, never as removed.
TEST(TakeDrafts, AnEmptyRecordingTheFolderKeepsIsNamedAsKeptNeverAsRemoved)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    const Takes takes(f.dir.path());
    const QString draft = f.projectFolder + kRecording;
    writeBytes(draft, cutOffRecording(takes.fresh).left(44));
    const QByteArray folder = QFile::encodeName(f.projectFolder);
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        DraftRecovery recovery;
        {
            const orv::test::WithoutPermissionOverride asAUser;
            recovery = recoverDrafts(f.projectFolder, nullptr);
        }
        EXPECT_TRUE(recovery.cutOffEmpty.isEmpty()) << recovery.message();
        ASSERT_EQ(recovery.kept.size(), 1) << recovery.message();
        EXPECT_TRUE(recovery.kept.front().startsWith(draft + ": it holds no sound, but it cannot be removed"))
            << recovery.kept.front();
        EXPECT_FALSE(recovery.message().contains("were removed")) << recovery.message();
        EXPECT_TRUE(QFile::exists(draft));
    }
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    const DraftRecovery writable = recoverDrafts(f.projectFolder, nullptr);
    EXPECT_EQ(writable.cutOffEmpty, QStringList{draft});
    EXPECT_FALSE(QFile::exists(draft));
}

// The program's start deals with a folder once; the first save into a folder does it
// when the start did not.
TEST(TakeDrafts, RecoveryRunsOnceAFolderAndBeforeTheFirstSave)
{
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line"), studio::test::line(2, "Other")});
    const Takes takes(f.dir.path());
    writeBytes(f.projectFolder + "/.Other.wav.part-a1B2c3d4", takes.fresh);
    ScriptDurations durations(f.db);
    auto saved = saveTake({f.projectFolder, "Line", false, tone(300, 0.1f), {}}, durations);
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(takes.name(bytesOf(f.projectFolder + "/Other.wav")), "new") << "placed before the first save";
    EXPECT_EQ(durationOf(f, "Other"), takes.freshDuration);

    writeBytes(f.projectFolder + "/.Other.wav.part-e5F6g7h8", takes.earlier.chopped(10));
    EXPECT_FALSE(recoverDraftsOnce(f.projectFolder + "/", &durations).worthTelling());
    EXPECT_TRUE(QFile::exists(f.projectFolder + "/.Other.wav.part-e5F6g7h8")) << "only once a run";
}

// A whole draft put in place at the start holds the take's name before the folder's
// list is flushed, and that before the line's Duration is.
TEST(TakeDrafts, ARecoveredDraftIsListedOnDiskBeforeItsDuration)
{
    ASSERT_TRUE(orv::test::FileSyncLog::preloaded()) << "the file-sync recorder is not preloaded";
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    const Takes takes(f.dir.path());
    writeBytes(f.projectFolder + "/Line.wav", takes.earlier);
    setTime(f.projectFolder + "/Line.wav", daysAgo(1, 10));
    writeBytes(f.projectFolder + kDraft, takes.fresh);
    ScriptDurations durations(f.db);
    QStringList calls;
    {
        const orv::test::FileSyncLog log;
        ASSERT_EQ(recoverDrafts(f.projectFolder, &durations).recovered, QStringList{f.projectFolder + "/Line.wav"});
        calls = log.calls();
    }
    const QString seen = orv::test::FileSyncLog::shown(calls);
    const int renamed = int(calls.indexOf("rename " + f.projectFolder + kDraft + " -> " + f.projectFolder + "/Line.wav"));
    const int listed = orv::test::FileSyncLog::flushOf(calls, f.projectFolder, renamed);
    const int stored = orv::test::FileSyncLog::flushOf(calls, f.dbPath);
    ASSERT_GE(renamed, 0) << "the draft was never renamed over the take:" << seen;
    EXPECT_GT(listed, renamed) << "the folder was not flushed after the rename:" << seen;
    EXPECT_GE(stored, 0) << "the Duration was never flushed:" << seen;
    EXPECT_GT(stored, listed) << "the Duration was flushed before the folder:" << seen;
}

// A recording cut off before its Stop in any format, float samples too: its header still
// tells the frames of its last update, more frames follow it (the last perhaps cut
// within a frame). Kept, it holds every whole frame, and its header says so field by
// field: the RIFF and data sizes and, for float samples, the fact chunk's frame count.
TEST(TakeDrafts, ACutOffRecordingOfAnyFormatIsKeptWithAHeaderTellingEveryFrame)
{
    audio::Sound sound{48000, 2, {}};
    for (int f = 0; f < 48 * 900; ++f) {
        sound.samples.push_back(0.7f * float(std::sin(f * 0.013)));
        sound.samples.push_back(-0.4f * float(std::cos(f * 0.002)));
    }
    audio::Sound firstPart = sound;
    firstPart.samples.resize(sound.samples.size() / 3);
    const struct {
        audio::SampleFormat format;
        int bits;
        bool isFloat;
    } formats[] = {{audio::SampleFormat::Pcm16, 16, false}, {audio::SampleFormat::Pcm24, 24, false},
                   {audio::SampleFormat::Float32, 32, true}};
    for (const auto &c : formats) {
        SCOPED_TRACE(int(c.format));
        studio::test::StudioFixture f;
        f.setScript({studio::test::line(1, "Line")});
        const audio::WavSpec spec{48000, 2, c.format};
        const QString whole = f.dir.filePath("whole.wav"), first = f.dir.filePath("first.wav");
        ASSERT_TRUE(audio::writeWavFile(whole.toStdString(), sound, spec).ok());
        ASSERT_TRUE(audio::writeWavFile(first.toStdString(), firstPart, spec).ok());
        const QByteArray wholeBytes = bytesOf(whole), firstBytes = bytesOf(first);
        const qsizetype dataAt = wholeBytes.indexOf("data") + 8;
        ASSERT_GT(dataAt, 8);
        ASSERT_EQ(firstBytes.indexOf("data") + 8, dataAt) << "one header for both lengths";
        // The header of the last update, then every frame that came, and a frame's start.
        writeBytes(f.projectFolder + kRecording, firstBytes.left(dataAt) + wholeBytes.mid(dataAt) + QByteArray(3, '\x11'));

        const DraftRecovery recovery = recoverDrafts(f.projectFolder, nullptr);
        ASSERT_EQ(recovery.cutOff.size(), 1) << recovery.message();
        const QString kept = recovery.cutOff.front();
        EXPECT_EQ(orv::test::wavHeaderFaults(bytesOf(kept), {48000, 2, c.bits, c.isFloat, sound.frames()}), "");
        auto read = audio::readSoundFile(kept.toStdString());
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read->samples, audio::readSoundFile(whole.toStdString())->samples);
    }
}

// A take in place under a draft's name too (a save cut off after it placed the take,
// where hard links work) whose Duration the database refuses at the start: a length
// mark is left for the take, and the next start stores its Duration.
TEST(TakeDrafts, ATakeInPlaceWhoseDurationIsRefusedAtTheStartWaitsForTheNextStart)
{
    struct RefusingStore : DurationStore {
        Status storeDuration(const QString &, const QString &) override { return fail("the database is locked"); }
    } refusing;
    studio::test::StudioFixture f;
    f.setScript({studio::test::line(1, "Line")});
    f.sql("UPDATE Script SET Duration = '00:00.200'");
    const Takes takes(f.dir.path());
    const QString project = f.projectFolder;
    writeBytes(project + "/Line.wav", takes.fresh);
    ASSERT_EQ(::link(QFile::encodeName(project + "/Line.wav").constData(), QFile::encodeName(project + kDraft).constData()), 0);

    const DraftRecovery refused = recoverDrafts(project, &refusing);
    EXPECT_TRUE(refused.recovered.isEmpty()) << refused.recovered.join("; ");
    ASSERT_EQ(refused.durationsWaiting.size(), 1);
    EXPECT_TRUE(refused.message().contains(project + "/Line.wav")) << refused.message();
    EXPECT_EQ(takes.filesUnder(project), QStringList({".Line.wav.length.part-<tag>=other", "Line.wav=new"}));

    ScriptDurations durations(f.db);
    // The take was put in place by the start before: this one stored a Duration that waited.
    const DraftRecovery next = recoverDrafts(project, &durations);
    EXPECT_TRUE(next.recovered.isEmpty()) << next.recovered.join("; ");
    EXPECT_EQ(next.durationsStored, QStringList{project + "/Line.wav: " + takes.freshDuration});
    EXPECT_EQ(durationOf(f, "Line"), takes.freshDuration);
    EXPECT_EQ(takes.filesUnder(project), QStringList{"Line.wav=new"});
}
