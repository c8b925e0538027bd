// Start-up to the first painted window, whole process against whole process: the
// program (its splash or frame) beside a bare QMainWindow, each started cold in a fresh
// process on the same platform (QT_QPA_PLATFORM as given, else offscreen), alternately, and stopped by its start-up probe
// right after its first paint ("paint") or once its start-up has finished and it waits
// for the user ("ready"). Prints both commands, the medians and the ratios against the
// bare window's first paint; the goals are paint <= 1.3x and ready <= 2x.
// Run under tools/with-jack.sh: the program needs an output device. Rounds: --rounds=N
// or ORV_BENCH_ROUNDS (15).
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr double kPaintGoal = 1.3;
constexpr double kReadyGoal = 2.0;

qint64 nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts `program` with ORV_STARTUP_PROBE=`probe` and returns the milliseconds from the
// start to the stamp it prints, or -1.
std::string platform()
{
    const QByteArray given = qgetenv("QT_QPA_PLATFORM");
    return given.isEmpty() ? std::string("offscreen") : given.toStdString();
}

double timeStart(const std::string &program, const char *probe)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ORV_STARTUP_PROBE=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(text);
    }
    env.push_back(std::string("ORV_STARTUP_PROBE=") + probe);
    env.push_back("QT_QPA_PLATFORM=" + platform());
    std::vector<char *> envp;
    for (std::string &text : env)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string path = program;
    char *argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const qint64 started = nowNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string key = std::string(probe) == "paint" ? "painted " : "ready ";
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    return double(std::stoll(text.substr(at + key.size())) - started) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// A program folder of the program's own: its executable and module beside a settings database
// whose project folder exists and holds a short script.
QString programFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(folder + QStringLiteral("/project"));
    const QString program = folder + QStringLiteral("/Orvane");
    for (const auto &[from, to] : {std::pair(ORV_PROGRAM, program),
                                   std::pair(ORV_PROGRAM_MODULE, folder + QStringLiteral("/OrvaneProgram.so"))})
        if (!QFile::copy(QString::fromUtf8(from), to))
            qFatal("cannot copy %s", from);
    const QString db = folder + QStringLiteral("/Orvane.mdb");
    if (const QString made = orv::bench::makeSettingsDb(db); !made.isEmpty())
        qFatal("settings database: %s", qPrintable(made));
    QString sql = QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'Start.docx', F5 = 'Line_0001' WHERE F1 = 3;"
                                 "UPDATE Admin SET F7 = '0' WHERE F1 = 1;")
                      .arg(folder + QStringLiteral("/project"));
    for (int line = 1; line <= 20; ++line)
        sql += QStringLiteral("INSERT INTO Script (Sort, FileName, Content) VALUES (%1, 'Line_%2', "
                              "'<p>Line <b>%1</b> of the chapter.</p>');")
                   .arg(line)
                   .arg(line, 4, 10, QLatin1Char('0'));
    if (const QString failed = orv::bench::execSql(db, sql); !failed.isEmpty())
        qFatal("sql: %s", qPrintable(failed));
    return program;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = orv::bench::countSetting(argc, argv, "rounds", "ORV_BENCH_ROUNDS", 15);
    // The program's audio half needs an output device: the JACK server tools/with-jack.sh starts.
    if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER")) {
        std::printf("bench_startup: run it under tools/with-jack.sh (the program needs an output device)\n");
        return 0;
    }
    QTemporaryDir dir;
    // ORV_BENCH_KEEP=1 leaves the program folder in place, to profile one start by hand.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORV_BENCH_KEEP"));
    const std::string ours = programFolder(dir).toStdString();
    const std::string peer = ORV_PEER;
    std::printf("ours: ORV_STARTUP_PROBE=paint|ready QT_QPA_PLATFORM=%s %s\n", platform().c_str(), ours.c_str());
    std::printf("peer: ORV_STARTUP_PROBE=paint|ready QT_QPA_PLATFORM=%s %s\n", platform().c_str(), peer.c_str());

    std::vector<double> peerPaint, ourPaint, peerReady, ourReady;
    timeStart(peer, "paint"); // the first start of each fills the file cache; not counted
    timeStart(ours, "paint");
    for (int round = 0; round < rounds; ++round) {
        peerPaint.push_back(timeStart(peer, "paint"));
        ourPaint.push_back(timeStart(ours, "paint"));
        peerReady.push_back(timeStart(peer, "ready"));
        ourReady.push_back(timeStart(ours, "ready"));
    }
    for (const auto *runs : {&peerPaint, &ourPaint, &peerReady, &ourReady})
        if (std::find(runs->begin(), runs->end(), -1.0) != runs->end())
            qFatal("a start printed no stamp");
    const double bare = median(peerPaint);
    const double paint = median(ourPaint);
    const double ready = median(ourReady);
    std::printf("medians of %d interleaved rounds (ms from the start of the process):\n", rounds);
    std::printf("  bare window first paint %8.1f   (ready %.1f)\n", bare, median(peerReady));
    std::printf("  Orvane first paint      %8.1f   %.2fx the bare window (goal <= %.1fx) %s\n", paint, paint / bare,
                kPaintGoal, paint / bare <= kPaintGoal ? "within" : "OVER");
    std::printf("  Orvane ready            %8.1f   %.2fx the bare window (goal <= %.1fx) %s\n", ready, ready / bare,
                kReadyGoal, ready / bare <= kReadyGoal ? "within" : "OVER");
    return 0;
}
