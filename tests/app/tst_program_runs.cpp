// The real program as a user starts it: a copy of the executable in a scratch folder
// beside the settings the build places there, started from a home folder of its own.
// A plugin loaded into it answers its boxes and reports what the first window shows.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The outcome of one start: exitCode stays -1 when the program had not ended within 60 s, and is
// -2 when it did not end normally, so neither can be mistaken for a real exit status.
struct Run {
    int exitCode = -1;
    QStringList boxes;                 // "<title>\t<text>" of every box, in order
    QMap<QString, QString> shown;      // what the first window showed, by kind
};

// Only the row that starts the program with JACK depends on this, since start(true) leaves the
// variable as it was inherited.
bool jackRuns() { return !qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER"); }

bool hasSoundCard()
{
    QFile cards(QStringLiteral("/proc/asound/cards"));
    // Without the multiline option, ^ anchors at the start of the whole file, so only its first
    // line is tested for a leading digit. A missing or unreadable file counts as no card.
    return cards.open(QIODevice::ReadOnly)
           && QRegularExpression(QStringLiteral("^\\s*\\d")).match(QString::fromUtf8(cards.readAll())).hasMatch();
}

// Owns a scratch folder holding program/ and home/, both removed with the object. place() comes
// before start(); giveDefaultAlsaDevice(), when used, also comes before start().
class Installation {
public:
    Installation()
    {
        m_program = m_dir.filePath("program");
        m_home = m_dir.filePath("home");
        QDir().mkpath(m_program);
        QDir().mkpath(m_home);
    }
    QString place()
    {
        // QFile::copy refuses to overwrite an existing file, so place() succeeds once per
        // Installation. An empty string means success; otherwise it holds the reason, which the
        // tests compare against QString().
        if (!QFile::copy(QStringLiteral(ORV_PROGRAM), m_program + "/Orvane")
            || !QFile::copy(QStringLiteral(ORV_PROGRAM_MODULE), m_program + "/OrvaneProgram.so"))
            return "the program could not be copied";
        const QString data = qEnvironmentVariable("ORV_SOURCE_DIR") + "/data/";
        // QProcess::execute returns the tool's exit code, or a negative value when it crashed or
        // could not be started; each of these non-zero results is reported as a failure.
        const int placed = QProcess::execute(QStringLiteral(ORV_PLACE_SETTINGS),
                                             {data + "orvane.sql", data + "welcome.sql", data + "Orvane.ini", m_program});
        return placed == 0 ? QString() : QString("placing the settings ended with %1").arg(placed);
    }
    // ALSA's "default" device, as a sound server provides it (a null device here).
    void giveDefaultAlsaDevice()
    {
        QFile rc(m_home + "/.asoundrc");
        // A QVERIFY here returns only from this method, but the failure is still recorded for the
        // running test.
        QVERIFY(rc.open(QIODevice::WriteOnly));
        rc.write("pcm.!default { type null }\n");
    }
    QString programFolder() const { return m_program; }

    Run start(bool withJack)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and XDG_CONFIG_HOME point into the scratch home, so per-user settings and any
        // .asoundrc come from there, not from the machine's user.
        env.insert("HOME", m_home);
        env.insert("XDG_CONFIG_HOME", m_home + "/.config");
        env.insert("QT_PLUGIN_PATH", QStringLiteral(ORV_PLUGIN_PATH));
        // Loads the orvwatcher plugin found under QT_PLUGIN_PATH; it writes its report to the file
        // named by ORV_WATCH_REPORT, which is parsed below.
        env.insert("QT_QPA_GENERIC_PLUGINS", "orvwatcher");
        env.insert("ORV_WATCH_REPORT", m_dir.filePath("report.txt"));
        env.insert("JACK_NO_START_SERVER", "1");
        if (!withJack)
            env.insert("JACK_DEFAULT_SERVER", QString("orvnone-%1").arg(QCoreApplication::applicationPid()));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_home);
        program.start(m_program + "/Orvane", {});
        Run run;
        // On a timeout the program is killed and run is returned with exitCode -1 and no report
        // read.
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            return run;
        }
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
        QFile report(m_dir.filePath("report.txt"));
        if (report.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts)) {
                // Each line is "<kind>\t<rest>". Taking section 1 onwards keeps any further tabs,
                // so a box stays "<title>\t<text>". A repeated kind other than "box" keeps only
                // its last value.
                const QString kind = line.section('\t', 0, 0), rest = line.section('\t', 1);
                if (kind == "box")
                    run.boxes << rest;
                else
                    run.shown[kind] = rest;
            }
        }
        return run;
    }

private:
    QTemporaryDir m_dir;
    QString m_program, m_home;
};

} // namespace

class tst_ProgramRuns : public QObject {
    Q_OBJECT
private slots:
    // The delivered settings open the welcome script at its first line, in record
    // mode, with no box; the audio-setup warning shows only where no stored device
    // is there.
    void firstStartIsQuietAndReady_data()
    {
        QTest::addColumn<bool>("soundServer");
        QTest::addColumn<QString>("setupNeeded");
        QTest::newRow("ALSA default device") << true << "no";
        QTest::newRow("JACK devices only") << false << "yes";
    }
    void firstStartIsQuietAndReady()
    {
        QFETCH(bool, soundServer);
        QFETCH(QString, setupNeeded);
        // Only the JACK row is skipped when no server runs; the ALSA row always runs.
        if (!soundServer && !jackRuns())
            QSKIP("needs the JACK server that make test starts");
        Installation installation;
        QCOMPARE(installation.place(), QString());
        if (soundServer)
            installation.giveDefaultAlsaDevice();
        // A sound server means starting without JACK: the ALSA row runs JACK-less, the other row
        // with JACK.
        const Run run = installation.start(!soundServer);
        QCOMPARE(run.boxes, QStringList());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.shown.value("windows"), QString("frmFrame")); // the splash is gone
        QCOMPARE(run.shown.value("line"), QString("Welcome_01"));
        QCOMPARE(run.shown.value("record mode"), QString("true"));
        QCOMPARE(run.shown.value("audio setup needed"), setupNeeded);
        QCOMPARE(run.shown.value("caption"), QString("Orvane - [Recording Mode - Script: %1/Welcome/Welcome - Batch 1: 8 files (Rows 1-8)]")
                                                  .arg(installation.programFolder()));
    }

    // Every end that is not the user's own quit reports failure to whoever started it.
    void failedStartsEndWithFailureStatus_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("boxStart");
        QTest::newRow("no database") << "remove" << "Database Cannot Be Found!\t";
        QTest::newRow("fatal report") << "garble" << "An error has occured in the program execution!\t";
        QTest::newRow("no output device") << "" << "Orvane\tNo output device detected";
        QTest::newRow("no program module") << "module" << "Orvane\tOrvane cannot start: ";
    }
    void failedStartsEndWithFailureStatus()
    {
        QFETCH(QString, damage);
        QFETCH(QString, boxStart);
        // Only the "no output device" row depends on the machine; a real card would give the
        // program an output device.
        if (damage.isEmpty() && hasSoundCard())
            QSKIP("this machine has a sound card, so the program always finds an output device");
        Installation installation;
        QCOMPARE(installation.place(), QString());
        const QString database = installation.programFolder() + "/Orvane.mdb";
        if (damage == "remove")
            QVERIFY(QFile::remove(database));
        if (damage == "module")
            QVERIFY(QFile::remove(installation.programFolder() + "/OrvaneProgram.so"));
        if (damage == "garble")
            QCOMPARE(orv::test::execSql(database, "DELETE FROM Admin WHERE F1 = 7"), QString());
        const Run run = installation.start(false);
        // Each damage must produce exactly one box whose start matches its row, and must end with
        // exit code 1.
        QCOMPARE(run.boxes.size(), 1);
        QVERIFY2(run.boxes[0].startsWith(boxStart), qPrintable(run.boxes[0]));
        QCOMPARE(run.exitCode, 1);
    }
};

QTEST_MAIN(tst_ProgramRuns)
#include "tst_program_runs.moc"
