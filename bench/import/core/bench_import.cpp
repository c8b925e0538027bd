// Importing a 500-line Word table and a 500-row Excel sheet, rich text included,
// from the document to the stored Script lines and settings rows: one line per row,
// and read as lines split over several rows (each row then starts a line).

#include "import/core/ImportRun.h"
#include "import/documents/OfficeScriptDocuments.h"
#include "shell/core/SettingsDb.h"

#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace orv::import;

namespace {

// Times importing a 500-row Word table or Excel sheet, rich text included, into a fresh settings
// database through ImportRun. importBatch makes the database and a copy of the fixture in a
// temporary folder once, then fills one ImportRequest from the import settings stored there. Only
// the ImportRun itself is timed, one per iteration, against the same database and request. The
// four benchmarks differ only in document type, fixture and whether rows are read split. Any
// iteration that does not import exactly 500 files marks the benchmark failed and stops it.
void importBatch(benchmark::State &state, FileType type, const QString &fixture, bool splitRows = false)
{
    QTemporaryDir tmp;
    const QString db = tmp.filePath("Orvane.mdb");
    // A non-empty result from makeSettingsDb is taken as the reason the database could not be
    // made.
    if (!orv::bench::makeSettingsDb(db).isEmpty()) {
        state.SkipWithError("no settings database");
        return;
    }
    const QString document = tmp.filePath(fixture);
    QFile::copy(orv::bench::fixturePath("import/" + fixture), document);
    orv::shell::SettingsDb settings(db);
    OfficeScriptDocuments documents;

    ImportRequest request;
    request.fileType = type;
    request.documentPath = document;
    request.wordTable = "1";
    request.sheetName = "Script";
    // value() is taken unchecked, so the fresh database must yield import settings.
    request.settings = loadImportSettings(settings).value();
    // The batch size is given as text and matches the 500 rows checked below.
    request.settings.batchSize = "500";
    request.settings.splitRows = splitRows;
    for (auto _ : state) {
        ImportRun run(documents, settings);
        const auto outcome = run.run(request);
        if (!outcome.ok() || outcome.report.filesImported != 500) {
            state.SkipWithError("the import failed");
            return;
        }
    }
}

void BM_ImportWordTable500(benchmark::State &state) { importBatch(state, FileType::Word, "large.docx"); }
void BM_ImportExcelSheet500(benchmark::State &state) { importBatch(state, FileType::Excel, "large.xlsx"); }

void BM_ImportWordSplitRows500(benchmark::State &state) { importBatch(state, FileType::Word, "large.docx", true); }
void BM_ImportExcelSplitRows500(benchmark::State &state) { importBatch(state, FileType::Excel, "large.xlsx", true); }

BENCHMARK(BM_ImportWordTable500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportExcelSheet500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWordSplitRows500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportExcelSplitRows500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Without a display, QGuiApplication starts on the offscreen platform unless the caller chose
    // another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
