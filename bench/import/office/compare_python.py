#!/usr/bin/python3
"""Times our office readers against python-docx and openpyxl on the same files, in one run.

  compare_python.py [--bench PATH] [FILE.docx | FILE.xlsx ...]

Without files, a 10,000-line script.docx and script.xlsx are written by
script_documents.py into a temporary folder (never committed). Each file is read whole:
every table of a document, the first sheet of a workbook. Run with Debian's
/usr/bin/python3; the benchmark binary is looked for in build/bench/import (or give
--bench PATH).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

import script_documents


def time_python(path):
    """One read of `path` by the peer, in seconds."""
    read = read_docx if path.lower().endswith(".docx") else read_xlsx
    start = time.perf_counter()
    read(path)
    return time.perf_counter() - start


def read_docx(path):
    """python-docx on its fast path: row.cells re-reads the whole table for every row."""
    import docx
    from docx.table import _Cell

    d = docx.Document(path)
    count = 0
    for table in d.tables:
        for tr in table._tbl.tr_lst:
            for tc in tr.tc_lst:
                count += len(_Cell(tc, table).text)
    return count


def read_xlsx(path):
    """openpyxl in read-only mode: each cell's value and font."""
    import openpyxl

    wb = openpyxl.load_workbook(path, read_only=True)
    count = 0
    for row in wb.worksheets[0].iter_rows():
        for cell in row:
            font = cell.font  # None for the padding of a short row
            count += len(str(cell.value)) + (1 if font is not None and font.b else 0)
    wb.close()
    return count


def time_ours(bench, files):
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=3"] + files, check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        name = b["name"].split("/")[1]  # ReadWord/<file>/real_time
        seconds, rss = b["real_time"] * unit, b.get("peak_rss_mb", 0)
        best = results.get(name)
        results[name] = (min(seconds, best[0]) if best else seconds, max(rss, best[1]) if best else rss)
    return results


def compare(bench, files, rounds=3):
    """Both sides take turns, so a busy spell of the machine weighs on both alike; each
    keeps its best."""
    python, ours = {}, {}
    for _ in range(rounds):
        for f in files:
            name = os.path.basename(f)
            python[name] = min(python.get(name, float("inf")), time_python(f))
        for name, (seconds, rss) in time_ours(bench, files).items():
            best = ours.get(name, (float("inf"), 0))
            ours[name] = (min(best[0], seconds), max(best[1], rss))
    print("every cell read with its rich text; best of %d turns on both sides" % rounds)
    for f in files:
        name = os.path.basename(f)
        peer = "python-docx" if name.lower().endswith(".docx") else "openpyxl"
        seconds, rss = ours[name]
        print("%-24s ours %.4f s  %-11s %.4f s  ratio %.1fx  our peak memory %.0f MB"
              % (name, seconds, peer, python[name], python[name] / seconds, rss))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "../../../build/bench/import/bench_office"))
    parser.add_argument("files", nargs="*", metavar="FILE")
    args = parser.parse_args()
    bench = os.path.abspath(args.bench)
    if args.files:
        compare(bench, [os.path.abspath(f) for f in args.files])
        return 0
    with tempfile.TemporaryDirectory(prefix="orv-office-bench-") as folder:
        script_documents.generate(folder)
        compare(bench, [os.path.join(folder, "script.docx"), os.path.join(folder, "script.xlsx")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
