// A recording killed with SIGKILL through the real recorder page on the JACK server, at
// instants while it runs and after its Stop. The page runs in a child process (this
// executable again); the next start's recovery then runs here, as the program's start
// runs it. All but the last second of the recording is kept: beside the take as a
// visible WAV named in the "Takes Recovered" box when the kill came before the Stop
// took effect, or as the line's take when only the save was cut off. The earlier take
// is never lost, and a recording without its Stop never replaces it.
#include "PageFixture.h"
#include "Controls.h"
#include "ModalAnswerer.h"
#include "audio/base/TimeText.h"
#include "recorder/ui/DraftsAtStart.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace orv::audio;
using orv::audio::test::PageFixture;

namespace {

// "during <ms>": killed once the recording holds <ms>. "after <ms> <delay>": stopped
// once it holds <ms>, killed <delay> ms after the Stop.
constexpr char kPlan[] = "ORV_KILL_PLAN";
constexpr char kSays[] = "kill-child: ";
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
        f.writeTake(kLine, 200);
        QVERIFY(f.files.db.updateDuration(kLine, QStringLiteral("00:00.200")).ok());
        f.files.dir.setAutoRemove(false); // the parent looks at it after the kill
        say(QStringLiteral("folder ") + f.files.dir.path());
        Recorder &recorder = f.page->recorder();
        auto *stop = orv::test::control<QPushButton>(&*f.window, "cbStopRecord");
        const auto stopAndDie = [&recorder, stop, delay] {
            if (!recorder.isRecording())
                return;
            stop->click();
            say(QStringLiteral("recorded %1").arg(recorder.getDuration()));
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
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QVERIFY(!stop->isHidden());
        QEventLoop().exec(); // until the kill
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
    }

    void aKillKeepsAllButTheLastSecondAndTheEarlierTake()
    {
        QFETCH(QString, plan);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kPlan, plan);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        const QString told = QString::fromLocal8Bit(child.readAllStandardOutput());
        QString folder;
        qint64 recordedMs = -1;
        for (const QString &line : told.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String(kSays) + "folder "))
                folder = line.section(QLatin1Char(' '), 2);
            else if (line.startsWith(QLatin1String(kSays) + "recorded "))
                recordedMs = line.section(QLatin1Char(' '), 2).toLongLong();
        }
        QVERIFY2(child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL, qPrintable(told));
        QVERIFY2(!folder.isEmpty() && recordedMs > 0, qPrintable(told));
        const auto removeFolder = qScopeGuard([folder] { QDir(folder).removeRecursively(); });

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
        bool earlierKept = !placed;
        for (const QString &backUp : QDir(project + "/BU_Takes").entryList(QDir::Files))
            earlierKept = earlierKept || bytesOf(project + "/BU_Takes/" + backUp) == earlier;
        qInfo("kill table | %s | %lld of %lld ms | %s | earlier take kept: %s", QTest::currentDataTag(), keptMs,
              recordedMs, placed ? "placed as the take" : "visible WAV beside the take", earlierKept ? "yes" : "no");

        QVERIFY(earlierKept);
        QVERIFY2(keptMs >= recordedMs - 1000 && keptMs <= recordedMs, qPrintable(QString::number(keptMs)));
        const QString duration = db.findLine(kLine).value()->duration;
        if (placed) {
            QVERIFY2(plan.startsWith("after"), "a recording without its Stop never replaces the take");
            QVERIFY(kept.isEmpty());
            QCOMPARE(duration, QString::fromStdString(formatTime(keptMs)));
        } else {
            QCOMPARE(kept.size(), qsizetype(1));
            QCOMPARE(duration, QStringLiteral("00:00.200"));
            QCOMPARE(answers.titles(), QStringList{"Takes Recovered"});
            QVERIFY2(answers.seen().front().text.contains(project + "/" + kept.front()), qPrintable(answers.seen().front().text));
        }
        const QStringList hidden = QDir(project).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(", ")));
    }

private:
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
