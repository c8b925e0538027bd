// Reads every cell, with its rich text, of a 10,000 x 4 Word table and Excel sheet made
// by python-docx and openpyxl. The files come from ORV_OFFICE_BENCH_DIR, or are made
// once here by compare_python.py.

#include "import/office/Office.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace orv::office;

namespace {

QString inputDir()
{
    static QTemporaryDir generated;
    static const QString dir = [] {
        const QByteArray given = qgetenv("ORV_OFFICE_BENCH_DIR");
        if (!given.isEmpty())
            return QString::fromLocal8Bit(given);
        QProcess::execute("/usr/bin/python3", {ORV_OFFICE_BENCH_SCRIPT, "--generate", generated.path()});
        return generated.path();
    }();
    return dir;
}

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

void BM_ReadWordTable(benchmark::State &state)
{
    const QString path = inputDir() + "/bench.docx";
    for (auto _ : state) {
        auto doc = WordDocument::open(path);
        if (!doc.ok() || doc->tableCount() != 1) {
            state.SkipWithError(doc.ok() ? "no table" : doc.reason().c_str());
            return;
        }
        const WordTable &table = *doc->table(1);
        qsizetype characters = 0;
        for (int r = 1; r <= table.rowCount(); ++r)
            for (int c = 1; c <= table.cellCount(r); ++c)
                characters += table.cell(r, c)->text.size() + table.cell(r, c)->html().size();
        benchmark::DoNotOptimize(characters);
        state.counters["rows"] = table.rowCount();
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

void BM_ReadExcelSheet(benchmark::State &state)
{
    const QString path = inputDir() + "/bench.xlsx";
    for (auto _ : state) {
        auto wb = Workbook::open(path);
        auto sheet = wb.ok() ? wb->sheet("Script") : orv::Result<Worksheet>(orv::fail("no workbook"));
        if (!sheet.ok()) {
            state.SkipWithError(sheet.reason().c_str());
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

} // namespace

BENCHMARK(BM_ReadWordTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadExcelSheet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
