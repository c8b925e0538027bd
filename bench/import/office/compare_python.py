#!/usr/bin/python3
"""Times our office readers against python-docx and openpyxl on the same files.

  compare_python.py                 generate the files, time both sides, print the ratios
  compare_python.py --generate DIR  only write bench.docx and bench.xlsx into DIR

The files (10,000 rows x 4 columns, with formatted runs) are made here with
python-docx and openpyxl, never committed. Run with Debian's /usr/bin/python3; the
benchmark binary is looked for in build/bench/import (or give --bench PATH).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

ROWS, COLUMNS = 10000, 4


def generate(folder):
    import docx
    import openpyxl
    from docx.shared import RGBColor
    from docx.table import _Cell
    from openpyxl.cell import WriteOnlyCell
    from openpyxl.styles import Font

    d = docx.Document()
    table = d.add_table(rows=0, cols=COLUMNS)
    for r in range(ROWS):
        tr = table.add_row()._tr
        for c, tc in enumerate(tr.tc_lst):  # row.cells re-reads the whole table: quadratic
            p = _Cell(tc, table).paragraphs[0]
            p.add_run("Line %d cell %d " % (r + 1, c + 1))
            p.add_run("bold").bold = True
            p.add_run(" and ")
            run = p.add_run("red italic")
            run.italic = True
            run.font.color.rgb = RGBColor(0xC0, 0x00, 0x00)
    d.save(os.path.join(folder, "bench.docx"))

    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Script")
    bold = Font(bold=True, color="FFC00000")
    for r in range(ROWS):
        row = []
        for c in range(COLUMNS):
            cell = WriteOnlyCell(ws, value="Line %d cell %d with some text" % (r + 1, c + 1))
            if c == 1:
                cell.font = bold
            row.append(cell)
        ws.append(row)
    wb.save(os.path.join(folder, "bench.xlsx"))


def time_python(folder):
    """The best of three runs of each reader, as the benchmark keeps its best too."""
    runs = [time_python_once(folder) for _ in range(3)]
    return min(r[0] for r in runs), min(r[1] for r in runs)


def time_python_once(folder):
    import docx
    import openpyxl
    from docx.table import _Cell

    start = time.perf_counter()
    d = docx.Document(os.path.join(folder, "bench.docx"))
    table = d.tables[0]
    count = 0
    for tr in table._tbl.tr_lst:
        for tc in tr.tc_lst:
            count += len(_Cell(tc, table).text)
    docx_seconds = time.perf_counter() - start

    start = time.perf_counter()
    wb = openpyxl.load_workbook(os.path.join(folder, "bench.xlsx"), read_only=True)
    for row in wb["Script"].iter_rows():
        for cell in row:
            count += len(str(cell.value)) + (1 if cell.font.b else 0)
    xlsx_seconds = time.perf_counter() - start
    return docx_seconds, xlsx_seconds


def time_ours(bench, folder):
    env = dict(os.environ, ORV_OFFICE_BENCH_DIR=folder)
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=5"], env=env, check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        name = b["name"].split("/")[0]
        seconds, rss = b["real_time"] * unit, b.get("peak_rss_mb", 0)
        best = results.get(name)
        results[name] = (min(seconds, best[0]) if best else seconds, max(rss, best[1]) if best else rss)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--generate", metavar="DIR")
    parser.add_argument("--bench", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "../../../build/bench/import/bench_office"))
    args = parser.parse_args()
    if args.generate:
        generate(args.generate)
        return 0
    with tempfile.TemporaryDirectory(prefix="orv-office-bench-") as folder:
        generate(folder)
        py_docx, py_xlsx = time_python(folder)
        ours = time_ours(os.path.abspath(args.bench), folder)
    print("%d rows x %d columns, every cell read with its rich text (best of several runs)" % (ROWS, COLUMNS))
    for name, label, python in (("BM_ReadWordTable", "docx (python-docx)", py_docx),
                                ("BM_ReadExcelSheet", "xlsx (openpyxl)", py_xlsx)):
        seconds, rss = ours[name]
        print("%-20s ours %.3f s  python %.3f s  ratio %.1fx  our peak memory %.0f MB"
              % (label, seconds, python, python / seconds, rss))
    return 0


if __name__ == "__main__":
    sys.exit(main())
