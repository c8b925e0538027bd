// Reads every cell, with its rich text, of Word tables and Excel sheets:
//
//   bench_office [benchmark options] [--sheet NAME] [FILE.docx | FILE.xlsx ...]
//   bench_office --first-read [--sheet NAME] FILE...
//
// Each file given is read whole: every table of a document, the sheet NAME of a
// workbook (the sheet the import reads; "Script" unless given). Without files, a
// 10,000-line script.docx, script.xlsx and script-plain.xlsx are written once by
// script_documents.py, and run-formats.docx: one cell of 100,000 runs, each in a format
// of its own (the reader must stay linear in the formats a document holds).
// --first-read reads each file once in this fresh process, as a user's first import
// does, and prints the seconds of each read as JSON; compare_python.py runs it beside
// python-docx and openpyxl doing the same, one fresh process per read on both sides.

#include "import/office/Office.h"

#include "HostilePackages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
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


QString sheetName = QStringLiteral("Script");

// Every cell of the named sheet as the import takes it (its rich text, the first
// column's value as text); the rows read, or the reason it could not.
orv::Result<int> readSheet(const QString &path, qsizetype &characters)
{
    auto wb = Workbook::open(path);
    auto sheet = wb.ok() ? wb->sheet(sheetName) : orv::Result<Worksheet>(wb.error());
    if (!sheet.ok())
        return sheet.error();
    const UsedRange used = sheet->usedRange();
    for (int r = used.firstRow; r <= used.lastRow; ++r)
        for (int c = used.firstColumn; c <= used.lastColumn; ++c) {
            if (sheet->isEmpty(r, c))
                continue;
            const RichCell cell = sheet->richCell(r, c);
            characters += cell.text.size() + cell.html.size() + (c == 1 ? sheet->valueText(r, c).size() : 0);
        }
    return used.lastRow;
}

void readExcelSheet(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        qsizetype characters = 0;
        const auto rows = readSheet(path, characters);
        if (!rows.ok()) {
            state.SkipWithError(qPrintable(rows.reason()));
            return;
        }
        benchmark::DoNotOptimize(characters);
        state.counters["rows"] = *rows;
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

// Every table cell of a document; the rows read, or the reason it could not.
orv::Result<int> readTables(const QString &path, qsizetype &characters)
{
    auto doc = WordDocument::open(path);
    if (!doc.ok())
        return doc.error();
    if (doc->tableCount() == 0)
        return orv::fail(QStringLiteral("no table"));
    int rows = 0;
    for (int t = 1; t <= doc->tableCount(); ++t) {
        const WordTable &table = *doc->table(t);
        for (int r = 1; r <= table.rowCount(); ++r)
            for (int c = 1; c <= table.cellCount(r); ++c)
                characters += table.cell(r, c)->text.size() + table.cell(r, c)->html().size();
        rows += table.rowCount();
    }
    return rows;
}

void readWordTables(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        qsizetype characters = 0;
        const auto rows = readTables(path, characters);
        if (!rows.ok()) {
            state.SkipWithError(qPrintable(rows.reason()));
            return;
        }
        benchmark::DoNotOptimize(characters);
        state.counters["rows"] = *rows;
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

// One read of each file, timed from the open to the last cell.
int firstReads(const QStringList &files)
{
    std::printf("{");
    for (const QString &file : files) {
        qsizetype characters = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto rows = file.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive) ? readTables(file, characters)
                                                                                       : readSheet(file, characters);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!rows.ok()) {
            std::fprintf(stderr, "bench_office: %s\n", qPrintable(rows.reason()));
            return 1;
        }
        std::printf("%s\"%s\": {\"seconds\": %.6f, \"rows\": %d, \"characters\": %lld}",
                    file == files.first() ? "" : ", ", qPrintable(QFileInfo(file).fileName()), seconds, *rows,
                    static_cast<long long>(characters));
    }
    std::printf("}\n");
    return 0;
}

// The generated script documents, written once per run.
QStringList generatedFiles()
{
    static QTemporaryDir folder;
    if (QProcess::execute("/usr/bin/python3", {ORV_OFFICE_SCRIPT_DOCUMENTS, folder.path()}) != 0)
        return {};
    const QString runFormats = folder.filePath("run-formats.docx");
    if (!orv::test::hostile::writeWordTable(runFormats, "<w:tr><w:tc>" + orv::test::hostile::manyRunFormats(100000) +
                                                            "</w:tc></w:tr>"))
        return {};
    return {folder.filePath("script.docx"), folder.filePath("script.xlsx"), folder.filePath("script-plain.xlsx"),
            runFormats};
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
    bool firstRead = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--first-read")
            firstRead = true;
        else if (arg == "--sheet" && i + 1 < argc)
            sheetName = QString::fromLocal8Bit(argv[++i]);
        else
            files << QString::fromLocal8Bit(argv[i]);
    }
    if (firstRead)
        return files.isEmpty() ? 2 : firstReads(files);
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
