// A recording killed with SIGKILL through the real recorder page on the JACK server, at
// instants while it runs and after its Stop, and right after a box that says its save
// was refused (a full disk, a read-only folder, a read-only database). The page runs in
// a child process (this executable again); the next start's recovery then runs here,
// as the program's start runs it. All but the last second of the recording is kept:
// beside the take as a visible WAV named in the "Takes Recovered" box when the kill came
// before the Stop, or as the line's take from the instant of the Stop on. The earlier
// take is never lost, and a recording without its Stop never replaces it. After a
// refusal nothing the disk held is lost.
#include "PageFixture.h"
#include "Controls.h"
#include "ModalAnswerer.h"
#include "audio/base/TimeText.h"
#include "recorder/ui/DraftsAtStart.h"
#include "PermissionChecks.h"
#include "SmallDisk.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <cstdio>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv::audio;
using orv::audio::test::PageFixture;

namespace {

// "during <ms>": killed once the recording holds <ms>. "after <ms> <delay>": stopped
// once it holds <ms>, killed <delay> ms after the Stop; "... slow" on a disk whose every
// flush takes 400 ms from the Record on, so the kill lands while the Stop's is running.
// "refused disk|folder|database|moved": the save (or its Duration) is refused, and the
// child killed once that box was answered; "moved": the project folder was renamed
// away (as a file manager moves it) while the line was recorded into it.
constexpr char kPlan[] = "ORV_KILL_PLAN";
constexpr char kSays[] = "kill-child: ";
constexpr int kCutShortExit = 3; // the child's recording ended before the plan's Stop
const QString kLine = QStringLiteral("Line_00001");

void say(const QString &what)
{
    std::printf("%s%s\n", kSays, qPrintable(what));
    std::fflush(stdout);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

qint64 lengthMs(const QString &path)
{
    auto sound = readSoundFile(path.toStdString());
    return sound ? sound->durationMs() : -1;
}

int64_t framesIn(const QString &path)
{
    auto sound = readSoundFile(path.toStdString());
    return sound ? sound->frames() : -1;
}

// The disk that fills under the project folder: room for the earlier take and about
// three seconds of a 48 kHz, 16-bit mono recording.
constexpr qint64 kSmallDisk = 320 * 1024;

// Where the project folder is moved to while a line is recorded into it.
QString movedAway(const QString &project)
{
    return project + QStringLiteral(".moved");
}

QStringList hiddenIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
}

} // namespace

// The child: the recorder page records line 1 over its earlier take and is killed.
class RecordAndDie : public QObject {
    Q_OBJECT
private slots:
    void recordUntilKilled()
    {
        const QStringList plan = qEnvironmentVariable(kPlan).split(QLatin1Char(' '));
        const bool during = plan.value(0) == QLatin1String("during");
        const qint64 recordMs = plan.value(1).toLongLong();
        const auto delay = std::chrono::milliseconds(plan.value(2).toInt());
        PageFixture f(2);
        f.files.dir.setAutoRemove(false); // the parent looks at it after the kill
        say(QStringLiteral("folder ") + f.files.dir.path());
        std::unique_ptr<orv::test::SmallDisk> smallDisk;
        if (plan.value(1) == QLatin1String("disk"))
            smallDisk = std::make_unique<orv::test::SmallDisk>(f.files.projectFolder, kSmallDisk);
        f.writeTake(kLine, 200);
        QVERIFY(f.files.db.updateDuration(kLine, QStringLiteral("00:00.200")).ok());
        if (plan.value(0) == QLatin1String("refused")) {
            refuseAndDie(f, plan.value(1));
            return;
        }
        Recorder &recorder = f.page->recorder();
        auto *stop = orv::test::control<QPushButton>(&*f.window, "cbStopRecord");
        bool stopPressed = false;
        const auto stopAndDie = [&recorder, stop, delay, &stopPressed] {
            if (!recorder.isRecording())
                return;
            stopPressed = true;
            stop->click();
            say(QStringLiteral("recorded %1").arg(recorder.getDuration()));
            if (delay.count() == 0)
                ::kill(::getpid(), SIGKILL); // the very instant the Stop's click returned
            std::thread([delay] {
                std::this_thread::sleep_for(delay); // the instant of the kill, measured from the Stop
                ::kill(::getpid(), SIGKILL);
            }).detach();
        };
        connect(&recorder, &Recorder::RecordingDuration, this, [&, during, recordMs](qint64 ms) {
            if (ms < recordMs || !recorder.isRecording())
                return;
            if (during) {
                say(QStringLiteral("recorded %1").arg(ms));
                ::kill(::getpid(), SIGKILL);
            }
            QTimer::singleShot(0, this, stopAndDie); // not inside the recorder's own event
        });
        if (plan.value(3) == QLatin1String("slow")) {
            using SlowSyncs = void (*)(long);
            const auto slow = reinterpret_cast<SlowSyncs>(::dlsym(RTLD_DEFAULT, "orv_slow_syncs"));
            QVERIFY2(slow, "the slow-disk library was not preloaded from " ORV_SLOW_SYNCS);
            slow(400);
        }
        orv::test::ModalAnswerer answers;
        endWhenCutShort(recorder, stopPressed);
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QVERIFY(!stop->isHidden());
        QEventLoop().exec(); // until the kill
    }

private:
    // A JACK server starved on a busy machine can lose the input before the plan's Stop;
    // the recording then ends by itself, as it should: the child says so and ends, and
    // the parent runs the row again.
    void endWhenCutShort(Recorder &recorder, const bool &stopPressed)
    {
        connect(&recorder, &Recorder::RecordingStopped, this, [&recorder, &stopPressed] {
            if (stopPressed)
                return;
            say(QStringLiteral("cut short: ") + recorder.cutShortReason());
            std::_Exit(kCutShortExit);
        });
    }

    // As a user would meet each refusal: the disk fills while the line is recorded, the
    // project folder turns read-only or is moved away before the Stop, or the database
    // is read-only.
    void refuseAndDie(PageFixture &f, const QString &fault)
    {
        const QString project = f.files.projectFolder;
        Recorder &recorder = f.page->recorder();
        qint64 recorded = 0;
        connect(&recorder, &Recorder::RecordingDuration, this, [&recorded](qint64 ms) { recorded = ms; });
        orv::test::ModalAnswerer answers;
        orv::test::WithoutPermissionOverride asAUser; // before the recording: its threads take it on
        if (fault == QLatin1String("database"))
            QCOMPARE(::chmod(QFile::encodeName(f.files.db.path()).constData(), 0444), 0);
        bool stopPressed = false;
        endWhenCutShort(recorder, stopPressed);
        f.startRecording();
        qint64 more = 1500;
        if (fault == QLatin1String("disk")) {
            QTRY_VERIFY_WITH_TIMEOUT(answers.titles().contains("Recording Not Written!"), 30000);
            QVERIFY(recorder.isRecording()); // it goes on in memory
            const QStringList drafts = hiddenIn(project);
            say(QStringLiteral("noticed at %1 ms recorded, %2 ms on disk: %3")
                    .arg(recorded)
                    .arg(drafts.size() == 1 ? lengthMs(project + "/" + drafts.front()) : -1)
                    .arg(QString(answers.seen().back().text).replace('\n', ' ')));
            more = recorded + 500;
        }
        f.waitRecorded(more);
        if (fault == QLatin1String("folder"))
            QCOMPARE(::chmod(QFile::encodeName(project).constData(), 0555), 0);
        const QString onDisk = fault == QLatin1String("moved") ? movedAway(project) : project;
        if (onDisk != project) // the draft open in it goes along
            QCOMPARE(::rename(QFile::encodeName(project).constData(), QFile::encodeName(onDisk).constData()), 0);
        stopPressed = true;
        orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
        say(QStringLiteral("recorded %1").arg(recorder.getDuration()));
        const QString box = fault == QLatin1String("database") ? "Duration Not Stored" : "Take Not Saved!";
        QTRY_VERIFY_WITH_TIMEOUT(answers.titles().contains(box), 30000);
        say(QStringLiteral("told ") + QString(answers.seen().back().text).replace('\n', ' '));
        for (const QString &draft : hiddenIn(onDisk))
            say(QStringLiteral("draft %1 %2").arg(draft).arg(framesIn(onDisk + "/" + draft)));
        say(QStringLiteral("take %1").arg(lengthMs(f.take(kLine))));
        ::kill(::getpid(), SIGKILL);
    }
};

class RecordingKillsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::requireJackOrSkip(); }

    void aKillKeepsAllButTheLastSecondAndTheEarlierTake_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::newRow("1.5 s into a recording") << "during 1500";
        QTest::newRow("4.5 s into a recording") << "during 4500";
        for (int delay : {0, 5, 25, 50, 100, 150, 250, 400, 500})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms after Stop").arg(delay)))
                << QStringLiteral("after 2000 %1").arg(delay);
        for (int delay : {0, 5, 25, 50, 100, 150})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms after Stop, slow disk").arg(delay)))
                << QStringLiteral("after 2000 %1 slow").arg(delay);
    }

    void aKillKeepsAllButTheLastSecondAndTheEarlierTake()
    {
        QFETCH(QString, plan);
        const KilledChild child = killedChild(plan);
        QVERIFY2(child.killed && !child.folder.isEmpty() && child.recordedMs > 0, qPrintable(child.told));
        const auto removeFolder = qScopeGuard([&child] { QDir(child.folder).removeRecursively(); });
        const QString &folder = child.folder;
        const qint64 recordedMs = child.recordedMs;

        // The next start, as the program makes it before its window shows a line.
        orv::shell::SettingsDb db(folder + "/Orvane.mdb");
        orv::test::ModalAnswerer answers;
        DraftsAtStart start;
        start.recover(db);
        start.tell(nullptr);

        const QString project = folder + "/project";
        const QString take = project + "/" + kLine + ".wav";
        const QByteArray earlier = earlierTake(folder);
        const QStringList kept = QDir(project).entryList({kLine + "_Recovered_*.wav"}, QDir::Files);
        const bool placed = bytesOf(take) != earlier;
        const qint64 keptMs = placed ? lengthMs(take) : kept.isEmpty() ? 0 : lengthMs(project + "/" + kept.front());
        qInfo("kill table | %s | %lld of %lld ms | %s | earlier take kept: %s", QTest::currentDataTag(), keptMs,
              recordedMs, placed ? "placed as the take" : "visible WAV beside the take", earlierKept(project, earlier) ? "yes" : "no");

        QVERIFY(earlierKept(project, earlier));
        QVERIFY2(keptMs >= recordedMs - 1000 && keptMs <= recordedMs, qPrintable(QString::number(keptMs)));
        // From the Stop on the recording is the line's take; without it, never.
        QCOMPARE(placed, plan.startsWith("after"));
        const QString duration = db.findLine(kLine).value()->duration;
        if (placed) {
            QVERIFY(kept.isEmpty());
            QCOMPARE(duration, QString::fromStdString(formatTime(keptMs)));
        } else {
            QCOMPARE(kept.size(), qsizetype(1));
            QCOMPARE(duration, QStringLiteral("00:00.200"));
            QCOMPARE(answers.titles(), QStringList{"Takes Recovered"});
            QVERIFY2(answers.seen().front().text.contains(project + "/" + kept.front()), qPrintable(answers.seen().front().text));
        }
        const QStringList hidden = hiddenIn(project);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(", ")));
    }

    void aKillAfterARefusalLosesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full disk") << "disk";
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("read-only database") << "database";
        QTest::newRow("project folder moved away") << "moved";
    }

    // Killed right after the box that says the save was refused (or its Duration): what
    // was on disk then is there at the next start, once the user freed the folder and
    // the database, or moved the folder back. A recording the disk took only in part, or
    // whose Stop the folder refused, is kept beside the take; a take whose Duration waited is the line's take
    // with its Duration stored, and the start says that much.
    void aKillAfterARefusalLosesNothing()
    {
        QFETCH(QString, fault);
        const KilledChild child = killedChild("refused " + fault);
        QVERIFY2(child.killed && !child.folder.isEmpty() && child.recordedMs > 0, qPrintable(child.told));
        const QString &folder = child.folder;
        const QString project = folder + "/project";
        const auto removeFolder = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
        const auto unmount = qScopeGuard([&project] { orv::test::SmallDisk::unmount(project); });
        if (fault == "moved") // the user brings it back
            QCOMPARE(::rename(QFile::encodeName(movedAway(project)).constData(), QFile::encodeName(project).constData()), 0);
        QCOMPARE(::chmod(QFile::encodeName(project).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder + "/Orvane.mdb").constData(), 0644), 0);

        orv::shell::SettingsDb db(folder + "/Orvane.mdb");
        orv::test::ModalAnswerer answers;
        DraftsAtStart start;
        start.recover(db);
        start.tell(nullptr);

        const QString take = project + "/" + kLine + ".wav";
        const QByteArray earlier = earlierTake(folder);
        const QStringList kept = QDir(project).entryList({kLine + "_Recovered_*.wav"}, QDir::Files);
        const QString duration = db.findLine(kLine).value()->duration;
        const QString told = answers.seen().empty() ? QString() : answers.seen().front().text;
        qInfo("refusal table | %s | told: %s | at the next start: %s | %s", QTest::currentDataTag(),
              qPrintable(child.said("told ")), kept.isEmpty() ? qPrintable("take of " + QString::number(lengthMs(take)) + " ms")
                                                              : qPrintable(kept.front() + " of " + QString::number(lengthMs(project + "/" + kept.front())) + " ms"),
              qPrintable(told.section('\n', 0, 0)));
        if (fault == "disk")
            qInfo("refusal table | full disk | %s", qPrintable(child.said("noticed ")));
        QVERIFY(earlierKept(project, earlier));
        if (fault == "database") {
            const qint64 placedMs = child.said("take ").toLongLong();
            QCOMPARE(placedMs, child.recordedMs);
            QCOMPARE(lengthMs(take), placedMs);
            QCOMPARE(duration, QString::fromStdString(formatTime(placedMs)));
            QVERIFY(kept.isEmpty());
            QCOMPARE(answers.titles(), QStringList{"Duration Stored"});
            QVERIFY2(told.contains(take) && told.contains("had waited"), qPrintable(told));
        } else {
            QCOMPARE(bytesOf(take), earlier);
            QCOMPARE(duration, QStringLiteral("00:00.200"));
            QCOMPARE(kept.size(), qsizetype(1));
            const QString recovered = project + "/" + kept.front();
            QCOMPARE(answers.titles(), QStringList{"Takes Recovered"});
            QVERIFY2(told.contains(recovered), qPrintable(told));
            if (fault == "moved")
                QVERIFY2(child.said("told ").contains("bring the project folder back"), qPrintable(child.told));
            if (fault == "disk") {
                // Every frame the disk took before it was full.
                const int64_t onDisk = child.said("draft ").section(' ', 1).toLongLong();
                QVERIFY2(onDisk > 0 && framesIn(recovered) >= onDisk, qPrintable(child.told));
            } else {
                QVERIFY2(lengthMs(recovered) >= child.recordedMs - 1000, qPrintable(child.told));
            }
        }
        const QStringList hidden = hiddenIn(project);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(", ")));
    }

private:
    struct KilledChild {
        bool killed = false;
        QString told; // all it said
        QString folder;
        qint64 recordedMs = -1;
        // What followed the first "<what>" the child said.
        QString said(const QString &what) const
        {
            for (const QString &line : told.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String(kSays) + what))
                    return line.mid(int(qstrlen(kSays)) + what.size());
            return {};
        }
    };

    // Runs the page in a child with `plan` until its kill.
    // The child's run of the plan; one whose recording a starved server cut short before
    // the plan's Stop is run again, up to three times.
    static KilledChild killedChild(const QString &plan)
    {
        KilledChild killed;
        for (int run = 0; run < 3; ++run) {
            killed = childRun(plan);
            if (!killed.told.contains(QLatin1String(kSays) + QLatin1String("cut short")))
                break;
            qInfo("%s: run again, %s", qPrintable(plan), qPrintable(killed.said(QStringLiteral("cut short: "))));
        }
        return killed;
    }

    static KilledChild childRun(const QString &plan)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kPlan, plan);
        if (plan.endsWith(QLatin1String(" slow")))
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORV_SLOW_SYNCS));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        KilledChild killed;
        if (!child.waitForFinished(120000)) {
            child.kill();
            child.waitForFinished();
            killed.told = QString::fromLocal8Bit(child.readAllStandardOutput()) + QStringLiteral("\n(no end within 120 s)");
            return killed;
        }
        killed.killed = child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL;
        killed.told = QString::fromLocal8Bit(child.readAllStandardOutput());
        killed.folder = killed.said("folder ");
        killed.recordedMs = killed.said("recorded ").toLongLong();
        return killed;
    }

    static bool earlierKept(const QString &project, const QByteArray &earlier)
    {
        bool kept = bytesOf(project + "/" + kLine + ".wav") == earlier;
        for (const QString &backUp : QDir(project + "/BU_Takes").entryList(QDir::Files))
            kept = kept || bytesOf(project + "/BU_Takes/" + backUp) == earlier;
        return kept;
    }

    // The earlier take the child wrote, as PageFixture writes it.
    static QByteArray earlierTake(const QString &scratch)
    {
        const QString path = scratch + "/earlier.wav";
        const Sound sound{48000, 1, std::vector<float>(size_t(48 * 200), 0.25f)};
        if (!writeWavFile(path.toStdString(), sound, WavSpec{}).ok())
            return "<not written>";
        return bytesOf(path);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kPlan)) {
        RecordAndDie child;
        return QTest::qExec(&child, argc, argv);
    }
    RecordingKillsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recording_kills.moc"
