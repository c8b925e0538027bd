// Moving to the next line on a 10,000-line script (write-back plus refill), and the
// main window's load over that script.
#include "../../tests/studio/ListedAudioSide.h"
#include "../../tests/studio/StudioFixture.h"
#include "shell/core/AppState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace orv::studio;

namespace {

constexpr int kLines = 10000;

test::StudioFixture &bigScript()
{
    static test::StudioFixture *fixture = [] {
        auto *made = new test::StudioFixture;
        auto lines = test::numberedLines(kLines);
        for (auto &line : lines)
            line.content = QStringLiteral("<p>The narrator reads line <b>%1</b> of the chapter, slowly and "
                                          "clearly, with a pause after the comma.</p>").arg(line.fileName);
        made->setScript(lines);
        made->sql(QStringLiteral("UPDATE Admin SET F3 = '%1', F4 = 'Big.docx', F5 = 'Line_00001' WHERE F1 = 3")
                      .arg(made->projectFolder));
        made->sql(QStringLiteral("UPDATE Admin SET F7 = '0' WHERE F1 = 1"));
        return made;
    }();
    return *fixture;
}

void BM_NextLineWithWriteBack(benchmark::State &state)
{
    test::StudioFixture &fixture = bigScript();
    test::ListedAudioSide audio;
    orv::shell::appState() = orv::shell::AppState();
    frmMain window(fixture.db, audio);
    window.Form_Load();
    for (auto _ : state) {
        window.cbNext_Click();
        if (window.stgAtBottom == QLatin1String("Yes")) {
            state.PauseTiming();
            window.GoTopScript();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NextLineWithWriteBack)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MainWindowLoad(benchmark::State &state)
{
    test::StudioFixture &fixture = bigScript();
    for (auto _ : state) {
        test::ListedAudioSide audio;
        orv::shell::appState() = orv::shell::AppState();
        frmMain window(fixture.db, audio);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MainWindowLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
