// Reads every cell, with its rich text, of Word tables and Excel sheets:
//
//   bench_office [benchmark options] [FILE.docx | FILE.xlsx ...]
//
// Each file given is read whole (every table of a document, the first sheet of a
// workbook). Without files, a 10,000-line script.docx and script.xlsx are written once
// by script_documents.py. compare_python.py times python-docx and openpyxl beside it.

#include "import/office/Office.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace orv::office;

namespace {

// The process's peak resident memory. Not getrusage: its maximum survives exec, so a
// benchmark started by a large Python process would report the parent's peak.
double peakRssMb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    return 0;
}

void readWordTables(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        auto doc = WordDocument::open(path);
        if (!doc.ok() || doc->tableCount() == 0) {
            state.SkipWithError(doc.ok() ? "no table" : qPrintable(doc.reason()));
            return;
        }
        qsizetype characters = 0;
        int rows = 0;
        for (int t = 1; t <= doc->tableCount(); ++t) {
            const WordTable &table = *doc->table(t);
            for (int r = 1; r <= table.rowCount(); ++r)
                for (int c = 1; c <= table.cellCount(r); ++c)
                    characters += table.cell(r, c)->text.size() + table.cell(r, c)->html().size();
            rows += table.rowCount();
        }
        benchmark::DoNotOptimize(characters);
        state.counters["rows"] = rows;
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

void readExcelSheet(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        auto wb = Workbook::open(path);
        auto sheet = wb.ok() ? wb->sheetAt(0) : orv::Result<Worksheet>(wb.error());
        if (!sheet.ok()) {
            state.SkipWithError(qPrintable(sheet.reason()));
            return;
        }
        const UsedRange used = sheet->usedRange();
        qsizetype characters = 0;
        for (int r = used.firstRow; r <= used.lastRow; ++r)
            for (int c = used.firstColumn; c <= used.lastColumn; ++c) {
                const RichCell cell = sheet->richCell(r, c);
                characters += cell.text.size() + cell.html.size();
            }
        benchmark::DoNotOptimize(characters);
        state.counters["rows"] = used.lastRow;
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

// The generated script documents, written once per run.
QStringList generatedFiles()
{
    static QTemporaryDir folder;
    if (QProcess::execute("/usr/bin/python3", {ORV_OFFICE_SCRIPT_DOCUMENTS, folder.path()}) != 0)
        return {};
    return {folder.filePath("script.docx"), folder.filePath("script.xlsx")};
}

bool registerFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const std::string name = QFileInfo(path).fileName().toStdString();
    benchmark::internal::Benchmark *bench = nullptr;
    if (suffix == "docx")
        bench = benchmark::RegisterBenchmark(("ReadWord/" + name).c_str(), readWordTables, path);
    else if (suffix == "xlsx")
        bench = benchmark::RegisterBenchmark(("ReadExcel/" + name).c_str(), readExcelSheet, path);
    if (bench)
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
    return bench != nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv); // leaves the file arguments
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    if (files.isEmpty())
        files = generatedFiles();
    if (files.isEmpty()) {
        std::fprintf(stderr, "bench_office: the script documents could not be generated\n");
        return 1;
    }
    for (const QString &file : files)
        if (!registerFile(file)) {
            std::fprintf(stderr, "bench_office: %s is neither .docx nor .xlsx\n", qPrintable(file));
            return 1;
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
