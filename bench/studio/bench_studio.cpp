// Moving to the next line on a long script (write-back plus refill), and the main
// window's load over that script. The script has 10,000 lines unless ORV_BENCH_LINES or
// the argument --lines=N says otherwise.
#include "../../tests/studio/ListedAudioSide.h"
#include "shell/core/AppState.h"
#include "shell/core/SettingsDb.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orv::studio;

namespace {

int g_lines = 10000;

// A scratch folder with a settings database whose script has `lines` lines.
struct BigScript {
    QTemporaryDir dir;
    QString dbPath = dir.filePath(QStringLiteral("Orvane.mdb"));
    QString projectFolder = dir.filePath(QStringLiteral("project"));
    std::unique_ptr<orv::shell::SettingsDb> db;

    explicit BigScript(int lines)
    {
        if (const QString made = orv::bench::makeSettingsDb(dbPath); !made.isEmpty())
            qFatal("settings database: %s", qPrintable(made));
        QDir().mkpath(projectFolder);
        db = std::make_unique<orv::shell::SettingsDb>(dbPath);
        std::vector<orv::shell::ScriptLine> script;
        for (int i = 1; i <= lines; ++i) {
            orv::shell::ScriptLine line;
            line.sort = i;
            line.fileName = QStringLiteral("Line_") + QString::number(i).rightJustified(5, QLatin1Char('0'));
            line.content = QStringLiteral("<p>The narrator reads line <b>%1</b> of the chapter, slowly and "
                                          "clearly, with a pause after the comma.</p>").arg(line.fileName);
            script.push_back(line);
        }
        if (auto status = db->replaceScript(script); !status)
            qFatal("script: %s", qPrintable(status.reason()));
        sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'Big.docx', F5 = 'Line_00001' WHERE F1 = 3")
                .arg(projectFolder));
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

void BM_NextLineWithWriteBack(benchmark::State &state)
{
    BigScript &fixture = bigScript();
    test::ListedAudioSide audio;
    orv::shell::appState() = orv::shell::AppState();
    frmMain window(*fixture.db, audio);
    window.Form_Load();
    for (auto _ : state) {
        window.cbNext_Click();
        if (window.atBottom()) {
            state.PauseTiming();
            window.GoTopScript();
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = g_lines;
}
BENCHMARK(BM_NextLineWithWriteBack)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MainWindowLoad(benchmark::State &state)
{
    BigScript &fixture = bigScript();
    for (auto _ : state) {
        test::ListedAudioSide audio;
        orv::shell::appState() = orv::shell::AppState();
        frmMain window(*fixture.db, audio);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
    }
    state.counters["lines"] = g_lines;
}
BENCHMARK(BM_MainWindowLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_lines = orv::bench::countSetting(argc, argv, "lines", "ORV_BENCH_LINES", g_lines);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
