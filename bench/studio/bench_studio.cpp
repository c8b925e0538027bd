// Moving to the next line on a long script as the user sees it: the program's own
// start-up builds the frame and the shown main window with its real audio half, Next is
// pressed through its button and the time runs until the window has painted the new
// line (offscreen platform). Beside it, the peer: a bare window with the same number of
// rich-text cells, each given its next line's text and painted. The goal is a press
// plus its repaint under 5 ms. The script has 10,000 lines unless ORV_BENCH_LINES or
// the argument --lines=N says otherwise.
#include "app/Program.h"
#include "shell/core/SettingsDb.h"
#include "shell/ui/frmFrame.h"
#include "shell/ui/Startup.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

int g_lines = 10000;
constexpr double kGoalMs = 5.0;
constexpr int kShownCells = 7;

QString lineName(int line) { return QStringLiteral("Line_") + QString::number(line).rightJustified(6, QLatin1Char('0')); }

QString lineText(const QString &name)
{
    return QStringLiteral("<p>The narrator reads line <b>%1</b> of the chapter, slowly and "
                          "clearly, with a pause after the comma.</p>")
        .arg(name);
}

// A program folder whose settings database holds a script of `lines` lines.
struct BigScript {
    QTemporaryDir dir;
    QString dbPath = dir.filePath(QStringLiteral("Orvane.mdb"));
    QString projectFolder = dir.filePath(QStringLiteral("project"));

    explicit BigScript(int lines)
    {
        if (const QString made = orv::bench::makeSettingsDb(dbPath); !made.isEmpty())
            qFatal("settings database: %s", qPrintable(made));
        QDir().mkpath(projectFolder);
        orv::shell::SettingsDb db(dbPath);
        std::vector<orv::shell::ScriptLine> script;
        for (int i = 1; i <= lines; ++i) {
            orv::shell::ScriptLine line;
            line.sort = i;
            line.fileName = lineName(i);
            line.content = lineText(line.fileName);
            script.push_back(line);
        }
        if (auto status = db.replaceScript(script); !status)
            qFatal("script: %s", qPrintable(status.reason()));
        sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'Big.docx', F5 = '%2' WHERE F1 = 3")
                .arg(projectFolder, lineName(1)));
        sql(QStringLiteral("UPDATE Admin SET F7 = '0' WHERE F1 = 1"));
    }

    void sql(const QString &statement) const
    {
        if (const QString failed = orv::bench::execSql(dbPath, statement); !failed.isEmpty())
            qFatal("sql: %s", qPrintable(failed));
    }
};

BigScript &bigScript()
{
    static BigScript *made = new BigScript(g_lines);
    return *made;
}

// Counts the paint events a window's widgets receive.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until what the press changed is painted.
void paintNow(PaintCounter &counter)
{
    const int before = counter.paints;
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (counter.paints == before)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct Presses {
    std::vector<double> ms;

    void report(benchmark::State &state)
    {
        std::sort(ms.begin(), ms.end());
        if (ms.empty())
            return;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
        state.counters["slowest_ms"] = ms.back();
        state.counters["goal_ms"] = kGoalMs;
        state.counters["lines"] = g_lines;
    }
};

// The program, started once as it starts: its frame owns the exit, so it stays open
// for every repetition.
struct StartedProgram {
    orv::app::Program program;
    orv::shell::FrameLinks links = program.frameLinks();
    orv::shell::frmFrame *frame = nullptr;

    StartedProgram()
    {
        frame = orv::shell::startProgram(links, bigScript().dir.path());
        if (!frame)
            qFatal("the program did not start");
    }
};

StartedProgram &startedProgram()
{
    static StartedProgram *started = new StartedProgram;
    return *started;
}

// The program's main window, shown as the program shows it.
void BM_NextLineInShownWindow(benchmark::State &state)
{
    StartedProgram &started = startedProgram();
    orv::shell::FrameLinks &links = started.links;
    auto *next = started.frame->findChild<QPushButton *>(QStringLiteral("cbNext"));
    if (!next)
        qFatal("no Next button");
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    paintNow(counter);

    Presses presses;
    QElapsedTimer clock;
    int lastPaints = counter.paints;
    for (auto _ : state) {
        const QString before = links.main.currentFileName();
        clock.start();
        next->click();
        paintNow(counter);
        presses.ms.push_back(clock.nsecsElapsed() / 1e6);
        if (links.main.currentFileName() == before) {
            state.PauseTiming();
            links.main.GoTopScript();
            paintNow(counter);
            state.ResumeTiming();
        }
        if (counter.paints == lastPaints)
            state.SkipWithError("a press painted nothing");
        lastPaints = counter.paints;
    }
    qApp->removeEventFilter(&counter);
    presses.report(state);
}
BENCHMARK(BM_NextLineInShownWindow)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(300);

// The peer: a bare shown window with as many rich-text cells, each given the next
// line's text on a press and painted.
void BM_PeerBareWindowCells(benchmark::State &state)
{
    QMainWindow window;
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    std::array<QTextEdit *, kShownCells> cells{};
    for (QTextEdit *&cell : cells) {
        cell = new QTextEdit(central);
        layout->addWidget(cell);
    }
    window.setCentralWidget(central);
    window.resize(1200, 900);
    window.show();
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    paintNow(counter);

    Presses presses;
    QElapsedTimer clock;
    int line = 1;
    for (auto _ : state) {
        clock.start();
        for (int cell = 0; cell < kShownCells; ++cell)
            cells[cell]->setHtml(lineText(lineName(line + cell)));
        paintNow(counter);
        presses.ms.push_back(clock.nsecsElapsed() / 1e6);
        line = line % g_lines + 1;
    }
    qApp->removeEventFilter(&counter);
    presses.report(state);
}
BENCHMARK(BM_PeerBareWindowCells)->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(300);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_lines = orv::bench::countSetting(argc, argv, "lines", "ORV_BENCH_LINES", g_lines);
    // The program's audio half needs an output device: the JACK server tools/with-jack.sh starts.
    if (qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER")) {
        std::printf("bench_studio: run it under tools/with-jack.sh (the program needs an output device)\n");
        return 0;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
