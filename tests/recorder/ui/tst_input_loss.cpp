// An input that stops delivering in the middle of a line's recording, through the
// recorder page against a JACK server of the test's own: the server shut down (SIGTERM),
// killed (SIGKILL) or frozen (SIGSTOP: alive, but no period reaches the program). The page
// says so in words naming the server, what was recorded becomes the line's take with the
// earlier take in BU_Takes and the line stays current (in automatic mode too), the set-up
// and editor pages offer Record again, Record says plainly that the server is gone while
// it is, and once it is back (or running again) the next Record records a whole take.
#include "PageFixture.h"
#include "ModalAnswerer.h"

#include "audio/io/JackReleases.h"
#include "recorder/ui/EditorPage.h"

#include <QCheckBox>
#include <QElapsedTimer>

#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <atomic>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv::audio;
using orv::audio::test::PageFixture;
using orv::audio::test::PrivateJackServer;

namespace {

qint64 takeLengthMs(const QString &path)
{
    auto sound = readSoundFile(path.toStdString());
    return sound ? sound->durationMs() : -1;
}

// The line's take on disk is the recording just stopped, whose length the recorder tells,
// and at least `ms` long: the line's earlier take is still there while the new one is placed.
void waitForTheNewTake(PageFixture &f, const QString &line, qint64 ms)
{
    QTRY_COMPARE_WITH_TIMEOUT(takeLengthMs(f.take(line)), f.page->recorder().getDuration(), 30000);
    QVERIFY(f.page->recorder().getDuration() >= ms);
}

// Record, Pause, Stop and the page's Play as the user finds them.
QString transport(const PageFixture &f, const QString &play)
{
    QStringList seen;
    for (const QString &name :
         {QStringLiteral("cbStartRecord"), QStringLiteral("cbPauseRecord"), QStringLiteral("cbStopRecord"), play}) {
        const QWidget *button = orv::test::control(&*f.window, name);
        seen << name + (button->isHidden() ? " hidden" : button->isEnabled() ? " offered" : " disabled");
    }
    return seen.join(", ");
}

std::optional<PrivateJackServer> g_server;

QString serverName() { return QString::fromStdString(g_server->name()); }

bool startServer()
{
    const std::string name = g_server ? g_server->name() : qEnvironmentVariable("JACK_DEFAULT_SERVER").toStdString();
    g_server.reset();
    g_server.emplace(name);
    return g_server->answers();
}

// The box after `before` boxes says the server is not running, naming it and what to do.
void saysTheServerIsNotRunning(const orv::test::ModalAnswerer &answers, size_t before, const char *after)
{
    QTRY_VERIFY_WITH_TIMEOUT(answers.seen().size() > before, 30000);
    const auto &told = answers.seen().back();
    QVERIFY2(told.title == QStringLiteral("Sound Device Lost"), after);
    QVERIFY2(told.text.contains(QStringLiteral("The JACK server \"%1\" is not running. Start it").arg(serverName())),
             qPrintable(QString::fromLatin1(after) + ": " + told.text));
}

// Once the server is back, `play` plays without a box.
void playsOnceTheServerIsBack(PageFixture &f, const orv::test::ModalAnswerer &answers, QPushButton *play)
{
    QVERIFY(startServer());
    QSignalSpy playing(&f.page->players(), &PlayerBank::SoundPlaying);
    const size_t before = answers.seen().size();
    play->click();
    QVERIFY(playing.wait(30000));
    QCOMPARE(answers.seen().size(), before);
}

// The server to kill, once, at one step of PortAudio's: the moment a JACK port was made
// (a stream opens, its ports are there, it is not open yet), or just before its new
// client is activated (PortAudio joins the server, its client is made).
std::atomic<pid_t> g_killAfterPortMade{0};
std::atomic<pid_t> g_killBeforeActivation{0};

void killNow(std::atomic<pid_t> &armed)
{
    if (const pid_t server = armed.exchange(0); server > 0) {
        ::kill(server, SIGKILL);
        ::waitpid(server, nullptr, 0); // gone, its connections closed
    }
}

template <class Function>
Function libjack(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" jack_port_t *jack_port_register(jack_client_t *client, const char *name, const char *type,
                                           unsigned long flags, unsigned long bufferSize)
{
    using Register = jack_port_t *(*)(jack_client_t *, const char *, const char *, unsigned long, unsigned long);
    static const auto real = libjack<Register>("jack_port_register");
    jack_port_t *port = real(client, name, type, flags, bufferSize);
    if (port)
        killNow(g_killAfterPortMade);
    return port;
}

extern "C" int jack_activate(jack_client_t *client)
{
    static const auto real = libjack<int (*)(jack_client_t *)>("jack_activate");
    killNow(g_killBeforeActivation);
    return real(client);
}

class InputLossTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orv::audio::test::requireJackOrSkip(); }

    // A test that failed with its server stopped or frozen leaves a fresh one to the next.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            QVERIFY(startServer());
    }

    void theRecordingCutShortIsTheTake_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("automatic");
        QTest::newRow("server shut down") << SIGTERM << false;
        QTest::newRow("server killed") << SIGKILL << false;
        QTest::newRow("server frozen") << SIGSTOP << false;
        QTest::newRow("server killed in automatic mode") << SIGKILL << true;
    }

    // In automatic mode too the line stays: the user reads why before the next line.
    void theRecordingCutShortIsTheTake()
    {
        QFETCH(int, signal);
        QFETCH(bool, automatic);
        PageFixture f(2);
        const QString line = QStringLiteral("Line_00001");
        f.writeTake(line, 1000);
        orv::test::control<QCheckBox>(&*f.window, "chAutoRecord")->setChecked(automatic);
        QSignalSpy saveDone(&f.page->session(), &orv::take::TakeSession::recordingSaveDone);
        orv::test::ModalAnswerer answers;
        f.startRecording();
        f.waitRecorded(4000);

        QElapsedTimer sinceLoss;
        sinceLoss.start();
        QCOMPARE(::kill(g_server->pid(), signal), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.titles().filter("Recording Cut Short").isEmpty(), 30000);
        qInfo("told %lld ms after the signal", qint64(sinceLoss.elapsed()));
        const QString told = answers.seen()[size_t(answers.titles().indexOf("Recording Cut Short"))].text;
        QVERIFY2(told.contains(QStringLiteral("JACK server \"%1\" stopped").arg(serverName())) && told.contains(line),
                 qPrintable(told));
        QTRY_VERIFY_WITH_TIMEOUT(f.idle(), 30000);

        // The recording up to the loss is the line's take; the earlier one is backed up.
        const qint64 held = f.page->recorder().getDuration();
        QVERIFY(held >= 4000);
        QTRY_COMPARE_WITH_TIMEOUT(takeLengthMs(f.take(line)), held, 30000);
        QCOMPARE(f.backUps().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.storedDuration(line), Recorder::formatTime(held), 30000);
        // A move after the save would follow its end.
        QTRY_COMPARE_WITH_TIMEOUT(saveDone.size(), 1, 30000);
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(f.currentLine(), line);

        const QString cause = signal == SIGSTOP ? QStringLiteral("stopped delivering sound on the input")
                                                : QStringLiteral("stopped. Start it again");
        QVERIFY2(told.contains(cause), qPrintable(told));
        if (signal == SIGSTOP) {
            QCOMPARE(::kill(g_server->pid(), SIGCONT), 0);
        } else {
            // While the server is away, Record says so and records nothing.
            const size_t before = answers.seen().size();
            orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
            QTRY_VERIFY_WITH_TIMEOUT(answers.seen().size() > before, 30000);
            const QString refused = answers.seen().back().text;
            QVERIFY2(refused.contains(QStringLiteral("\"%1\" is not running").arg(serverName())), qPrintable(refused));
            QVERIFY(f.idle());
            QVERIFY(startServer());
        }
        // The next Record records a whole take, without anything else done.
        const size_t before = answers.seen().size();
        f.record(3000);
        waitForTheNewTake(f, line, 3000);
        QCOMPARE(f.backUps().size(), 2);
        QVERIFY(f.page->recorder().cutShortReason().isEmpty());
        for (size_t i = before; i < answers.seen().size(); ++i)
            QVERIFY2(answers.seen()[i].title != "Recording Cut Short", qPrintable(answers.seen()[i].text));
    }

    void aRecordingCutShortLeavesThePageReadyToRecordAgain_data()
    {
        QTest::addColumn<bool>("onEditorPage");
        QTest::addColumn<QString>("play");
        QTest::newRow("set-up page") << false << "cbRecorderStartPlay";
        QTest::newRow("editor page") << true << "cbEditorStartPlay";
    }

    // No Stop was pressed: the page the recording ran on shows its idle buttons all the
    // same, and once the server is back its Record records a whole take.
    void aRecordingCutShortLeavesThePageReadyToRecordAgain()
    {
        QFETCH(bool, onEditorPage);
        QFETCH(QString, play);
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"), 1000);
        if (onEditorPage) {
            f.openEditor(1000);
            orv::test::control<QRadioButton>(&*f.window, "opAppend")->setChecked(true);
        } else {
            f.page->mnuSetup();
        }
        orv::test::ModalAnswerer answers;
        f.startRecording();
        f.waitRecorded(1000);
        QCOMPARE(::kill(g_server->pid(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.titles().filter("Recording Cut Short").isEmpty(), 30000);
        // The take is put together and the page has dealt with it.
        QTRY_VERIFY_WITH_TIMEOUT(f.page->recorder().heldSound().ready(), 30000);
        QVERIFY(orv::test::waitForQueuedSteps());
        QCOMPARE(transport(f, play),
                 "cbStartRecord offered, cbPauseRecord hidden, cbStopRecord hidden, " + play + " offered");

        QVERIFY(startServer());
        const qint64 cutAt = f.page->recorder().getDuration();
        f.record(1000);
        QVERIFY(f.page->recorder().cutShortReason().isEmpty());
        QVERIFY(f.page->recorder().getDuration() >= (onEditorPage ? cutAt : 0) + 1000);
    }

    // Record and Stop again and again (ORV_RECORD_CYCLES times, 20 unless told; tools/
    // loaded-test.sh runs it on two busy cores): each take is whole, or its recording was
    // cut short, said so, and what it held is the take; a recording whose counter ran
    // never ends with "nothing was recorded".
    void everyCycleKeepsItsTake()
    {
        const int cycles = qEnvironmentVariableIsSet("ORV_RECORD_CYCLES") ? qEnvironmentVariableIntValue("ORV_RECORD_CYCLES") : 20;
        PageFixture f(2);
        const QString line = QStringLiteral("Line_00001");
        Recorder &recorder = f.page->recorder();
        orv::test::ModalAnswerer answers;
        int cutShort = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const size_t boxes = answers.seen().size();
            qint64 counted = 0;
            const QMetaObject::Connection counting =
                connect(&recorder, &Recorder::RecordingDuration, this, [&](qint64 ms) { counted = ms; });
            f.startRecording();
            QTRY_VERIFY_WITH_TIMEOUT(counted >= 300 || !recorder.isRecording(), 30000);
            if (recorder.isRecording())
                orv::test::control<QPushButton>(&*f.window, "cbStopRecord")->click();
            QTRY_VERIFY_WITH_TIMEOUT(f.idle() && !f.page->session().savePending(), 30000);
            disconnect(counting);
            const qint64 held = recorder.getDuration();
            QTRY_COMPARE_WITH_TIMEOUT(takeLengthMs(f.take(line)), held, 30000);
            QStringList told;
            for (size_t i = boxes; i < answers.seen().size(); ++i)
                told << answers.seen()[i].title + ": " + answers.seen()[i].text;
            QVERIFY2(!told.join('\n').contains("nothing was recorded"), qPrintable(told.join('\n')));
            if (recorder.cutShortReason().isEmpty()) {
                QVERIFY2(held >= 300 && told.isEmpty(), qPrintable(QStringLiteral("cycle %1: %2 ms; %3").arg(cycle).arg(held).arg(told.join('\n'))));
            } else {
                ++cutShort;
                QVERIFY2(told.join('\n').contains("Recording Cut Short"), qPrintable(told.join('\n')));
            }
        }
        qInfo("%d cycles, %d cut short", cycles, cutShort);
    }

    void aServerDyingWhileRecordOpensIsSurvived_data()
    {
        QTest::addColumn<bool>("joining");
        QTest::addColumn<QString>("said");
        QTest::newRow("as PortAudio joins it") << true << "\"%1\" is not running";
        QTest::newRow("as the stream opens") << false << "JACK server \"%1\" stopped";
    }

    // The server dies while Record opens the devices again after a loss (a kill within
    // milliseconds of the press): as PortAudio joins it, or once the stream's ports are
    // made and before the stream is open. The program stays up, the Record fails with a
    // box that says the server is gone, and once it is back the next Record records a
    // whole take.
    void aServerDyingWhileRecordOpensIsSurvived()
    {
        QFETCH(bool, joining);
        QFETCH(QString, said);
        PageFixture f(2);
        const QString line = QStringLiteral("Line_00001");
        orv::test::ModalAnswerer answers;
        QTRY_VERIFY_WITH_TIMEOUT(orv::audio::test::connectLoopback() > 0, 30000);
        QCOMPARE(::kill(g_server->pid(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.seen().empty(), 30000);
        QVERIFY(startServer());

        std::atomic<pid_t> &kill = joining ? g_killBeforeActivation : g_killAfterPortMade;
        kill.store(g_server->pid());
        const size_t before = answers.seen().size();
        orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(answers.seen().size() > before && f.idle(), 30000);
        QCOMPARE(kill.load(), 0); // it died in the opening
        const QString told = answers.seen().back().text;
        qInfo("told: %s", qPrintable(told));
        QVERIFY2(told.contains(said.arg(serverName())), qPrintable(told));
        // What PortAudio gave back and the dead server refused (the stream's ports, or its
        // client as the joining failed) marks its client as one to leave as it is.
        QVERIFY(orv::audio::io::jackPortsOrphaned());

        QVERIFY(startServer());
        f.record(2000);
        waitForTheNewTake(f, line, 2000);
    }

    // The server killed within 60 ms of a Record that opens the devices again after an
    // earlier loss, at another instant each time (ORV_DYING_CYCLES times: 8 unless told,
    // about 10 s; 40 for a stress run of about 50 s): the program stays up, and records a whole take once the server is back.
    // Whether the server answers is asked by the probe helper, in a process of its own:
    // a client libjack was opening as the server died can wait forever on a lock held by
    // a thread libjack cancelled, and the helper stuck so is killed at its deadline.
    void aServerDyingAsRecordOpensIsSurvived()
    {
        const int cycles = qEnvironmentVariableIsSet("ORV_DYING_CYCLES") ? qEnvironmentVariableIntValue("ORV_DYING_CYCLES") : 8;
        PageFixture f(2);
        orv::test::ModalAnswerer answers;
        std::srand(unsigned(::getpid()));
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const int delayUs = std::rand() % 60000;
            const pid_t server = g_server->pid();
            std::thread killer([server, delayUs] {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                ::kill(server, SIGKILL);
            });
            orv::test::control<QPushButton>(&*f.window, "cbStartRecord")->click();
            killer.join();
            QTRY_VERIFY_WITH_TIMEOUT(f.idle() && !f.page->session().savePending(), 30000);
            qInfo("cycle %d: killed %d us after Record; %s", cycle, delayUs,
                  answers.seen().empty() ? "no box" : qPrintable(answers.seen().back().text.left(90)));
            QVERIFY(startServer());
        }
        const QString line = QStringLiteral("Line_00001");
        const size_t before = answers.seen().size();
        f.record(1000);
        for (size_t i = before; i < answers.seen().size(); ++i)
            qInfo("then: %s", qPrintable(answers.seen()[i].text));
        waitForTheNewTake(f, line, 1000);
    }

    // Play while the server is gone says so as Record does, naming the server and what to
    // do; the transport stays idle, and once the server is back Play plays the take.
    void playWithTheServerGoneSaysItIsNotRunning()
    {
        PageFixture f(2);
        const QString line = QStringLiteral("Line_00001");
        f.writeTake(line, 1000);
        orv::test::ModalAnswerer answers;
        QTRY_VERIFY_WITH_TIMEOUT(orv::audio::test::connectLoopback() > 0, 30000);
        QCOMPARE(::kill(g_server->pid(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.seen().empty(), 30000);
        auto *play = orv::test::control<QPushButton>(&*f.window, "cbRecorderStartPlay");
        for (int press = 0; press < 2; ++press) { // the second finds the server known gone
            const size_t before = answers.seen().size();
            play->click();
            saysTheServerIsNotRunning(answers, before, "the recorder page's Play");
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(f.idle() && !play->isHidden(), 30000);
        }
        playsOnceTheServerIsBack(f, answers, play);
    }

    // The editor's Play and Set-up's pick of a JACK input, while the server is gone, say so
    // in the words Record uses; the pick stands, and once the server is back the editor plays.
    void theEditorsPlayAndAnInputPickSayTheServerIsGone()
    {
        PageFixture f(2);
        f.writeTake(QStringLiteral("Line_00001"), 1000);
        orv::test::ModalAnswerer answers;
        f.openEditor(1000);
        QTRY_VERIFY_WITH_TIMEOUT(orv::audio::test::connectLoopback() > 0, 30000);
        QCOMPARE(::kill(g_server->pid(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.seen().empty(), 30000);
        auto *play = orv::test::control<QPushButton>(&*f.window, "cbEditorStartPlay");
        const size_t beforePlay = answers.seen().size();
        play->click();
        saysTheServerIsNotRunning(answers, beforePlay, "the editor's Play");
        auto *inputs = orv::test::control<QComboBox>(&*f.window, "cbxInputDevices");
        const size_t beforePick = answers.seen().size();
        f.chooseJack(inputs, &RecorderPage::cbxInputDevices_Click);
        saysTheServerIsNotRunning(answers, beforePick, "the input's pick");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(inputs->currentText().startsWith(QStringLiteral("[ASIO] ")));
        playsOnceTheServerIsBack(f, answers, play);
    }

    // Nothing records: the server's end is told all the same, and a recording after its
    // return records a whole take.
    void aServerGoneWhileIdleIsTold()
    {
        PageFixture f(2);
        const QString line = QStringLiteral("Line_00001");
        orv::test::ModalAnswerer answers;
        QVERIFY(f.idle());
        // The devices the page picked are open (their ports are there) before the server goes.
        QTRY_VERIFY_WITH_TIMEOUT(orv::audio::test::connectLoopback() > 0, 30000);
        QCOMPARE(::kill(g_server->pid(), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!answers.seen().empty(), 30000);
        QCOMPARE(answers.titles().first(), QStringLiteral("Sound Device Lost"));
        QVERIFY2(answers.seen()[0].text.contains(QStringLiteral("JACK server \"%1\" stopped").arg(serverName())),
                 qPrintable(answers.seen()[0].text));
        QVERIFY(startServer());
        f.record(2000);
        waitForTheNewTake(f, line, 2000);
        QCOMPARE(f.backUps().size(), 0);
    }
};

int main(int argc, char **argv)
{
    // A server of the test's own, named after the one tools/with-jack.sh runs for this
    // checkout, so that it can be stopped without touching any other.
    const QByteArray own = qgetenv("JACK_DEFAULT_SERVER");
    const QByteArray name = (own.isEmpty() ? QByteArray("orvinput-") + QByteArray::number(::getuid()) : own) + "-input";
    qputenv("JACK_DEFAULT_SERVER", name);
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    if (!startServer()) {
        std::fprintf(stderr, "The JACK server %s did not start.\n", name.constData());
        return 1;
    }
    QApplication app(argc, argv);
    InputLossTest test;
    const int result = QTest::qExec(&test, argc, argv);
    g_server.reset();
    return result;
}

#include "tst_input_loss.moc"
