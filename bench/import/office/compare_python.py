#!/usr/bin/python3
"""Times our office readers against python-docx and openpyxl on the same files, in one run.

  compare_python.py [--bench PATH] [--sheet NAME] [--rounds N] [FILE.docx | FILE.xlsx ...]

Without files, a 10,000-line script.docx and script.xlsx are written by
script_documents.py into a temporary folder (never committed), and script-plain.xlsx,
the workbook without text runs; the workbooks hold a small "Notes" sheet first and the
script on the sheet "Script". Each file is read
whole: every table of a document, the sheet NAME of a workbook (the sheet the import
reads, "Script" unless given), by name on both sides.

Every read is a cold first read in a fresh process on both sides: ours is
`bench_office --first-read`, theirs this script run with --peer (the library is
imported before the clock starts, as ours is loaded before its clock starts). The
sides take turns over the rounds and the medians are compared; the whole process's
wall time (start-up included) is shown beside them, with the load average: on a busy
machine both sides slow down, so only ratios from one run are compared. A workbook's
read must reach 20 times openpyxl's speed; the exit status is 1 when one does not.
Run with Debian's /usr/bin/python3; the benchmark binary is looked for in
build/bench/import (or give --bench PATH).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import script_documents


def read_docx(path, sheet):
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


def read_xlsx(path, sheet):
    """openpyxl in read-only mode: each cell's value and font, on the sheet named."""
    import openpyxl

    wb = openpyxl.load_workbook(path, read_only=True)
    count = 0
    for row in wb[sheet].iter_rows():
        for cell in row:
            font = cell.font  # None for the padding of a short row
            count += len(str(cell.value)) + (1 if font is not None and font.b else 0)
    wb.close()
    return count


def peer(path, sheet):
    """One read in this process, after the import; prints its seconds."""
    if path.lower().endswith(".docx"):
        import docx  # noqa: F401  (loaded before the clock, as our program is)
        read = read_docx
    else:
        import openpyxl  # noqa: F401
        read = read_xlsx
    start = time.perf_counter()
    read(path, sheet)
    print(json.dumps({"seconds": time.perf_counter() - start}))


def timed(command):
    """The command's JSON output and its whole wall time in seconds."""
    start = time.perf_counter()
    out = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout
    return json.loads(out), time.perf_counter() - start


# A workbook's first read is at least this many times as fast as openpyxl's.
WORKBOOK_GOAL = 20.0


def compare(bench, files, sheet, rounds):
    """Prints the medians; False when a workbook misses the goal."""
    ours_cmd = lambda f: [bench, "--first-read", "--sheet", sheet, f]
    peer_cmd = lambda f: [sys.executable, os.path.abspath(__file__), "--peer", "--sheet", sheet, f]
    results = {f: {"ours": [], "ours_process": [], "peer": [], "peer_process": []} for f in files}
    for _ in range(rounds):
        for f in files:
            out, wall = timed(ours_cmd(f))
            results[f]["ours"].append(out[os.path.basename(f)]["seconds"])
            results[f]["ours_process"].append(wall)
            out, wall = timed(peer_cmd(f))
            results[f]["peer"].append(out["seconds"])
            results[f]["peer_process"].append(wall)
    print("cold first read, one fresh process per read on both sides; medians of %d interleaved rounds; "
          "load average %.1f" % (rounds, os.getloadavg()[0]))
    met = True
    for f in files:
        name = os.path.basename(f)
        peer_name = "python-docx" if name.lower().endswith(".docx") else "openpyxl"
        r = {k: statistics.median(v) for k, v in results[f].items()}
        what = name if name.lower().endswith(".docx") else "%s, sheet %s" % (name, sheet)
        print("%-30s read: ours %.4f s  %-11s %.4f s  ratio %.1fx   whole process: ours %.3f s  %s %.3f s  ratio %.1fx"
              % (what, r["ours"], peer_name, r["peer"], r["peer"] / r["ours"], r["ours_process"], peer_name,
                 r["peer_process"], r["peer_process"] / r["ours_process"]))
        if not name.lower().endswith(".docx"):
            ok = r["peer"] / r["ours"] >= WORKBOOK_GOAL
            met = met and ok
            print("%-30s goal: read at least %.0fx openpyxl's speed - %s" % ("", WORKBOOK_GOAL, "met" if ok else "NOT MET"))
    print("  ours:   %s" % " ".join(ours_cmd("FILE")))
    print("  theirs: %s   (the read as read_docx / read_xlsx above)" % " ".join(peer_cmd("FILE")))
    return met


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                        "../../../build/bench/import/bench_office"))
    parser.add_argument("--sheet", default="Script")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--peer", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("files", nargs="*", metavar="FILE")
    args = parser.parse_args()
    if args.peer:
        peer(args.files[0], args.sheet)
        return 0
    bench = os.path.abspath(args.bench)
    if args.files:
        return 0 if compare(bench, [os.path.abspath(f) for f in args.files], args.sheet, args.rounds) else 1
    with tempfile.TemporaryDirectory(prefix="orv-office-bench-") as folder:
        script_documents.generate(folder)
        met = compare(bench, [os.path.join(folder, name) for name in ("script.docx", "script.xlsx", "script-plain.xlsx")],
                      args.sheet, args.rounds)
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
