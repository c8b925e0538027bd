#!/usr/bin/env bash
# Runs bench_audio_thread on a private JACK server, several times on an idle machine,
# then several times while a parallel build of this project (ccache off, so it really
# compiles, and started again whenever it ends) keeps every core busy in a folder of
# its own. Several benchmark programs (say, one built before a change and one after)
# take turns in each phase, so they meet the same load. Each figure is the median of
# the runs, beside its peer:
# - stop-to-saved (the real take save: draft, flush, back-up, rename, Duration) beside
#   the same take written as a plain WAV and flushed (the least any recorder does);
# - the UI thread's longest gap beside an idle thread's (it does no work: its gap is
#   what the machine's load alone costs a waiting thread).
# Usage: bench/audio/run_audio_thread.sh [build dir] [jobs of the load build] [runs] [program...]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
jobs=${2:-$(nproc)}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  cmake --build "$build" -j4 --target bench_audio_thread >/dev/null
  programs=("$build/bench/audio/bench_audio_thread")
fi
load_dir=$(mktemp -d)
results=$(mktemp -d)
load_pid=

stop_load() {
  if [ -n "$load_pid" ]; then
    kill -TERM -- "-$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
  fi
  rm -rf "$load_dir" "$results"
}
trap stop_load EXIT

run() { # phase
  local p r
  for ((r = 1; r <= runs; r++)); do
    for p in "${!programs[@]}"; do
      "$root/tools/with-jack.sh" "${programs[$p]}" --benchmark_format=json 2>/dev/null \
        >"$results/$1.$p.$r.json"
    done
  done
  for p in "${!programs[@]}"; do
    echo "== $1: ${programs[$p]} (median of $runs runs)"
    python3 - "$results" "$1.$p" <<'PY'
import glob, json, statistics, sys
folder, prefix = sys.argv[1], sys.argv[2]
runs = [json.load(open(f))["benchmarks"] for f in sorted(glob.glob(f"{folder}/{prefix}.*.json"))]
def median(bench, counter):
    values = [b[counter] for r in runs for b in r if b["name"].startswith(bench) and counter in b]
    return statistics.median(values) if values else float("nan")
rows = [("stop-to-saved (take save)", "BM_RecordStopAndSave", "stop_to_saved_ms", "stop_to_plain_write_ms", "plain WAV + fsync"),
        ("UI gap while recording", "BM_RecordStopAndSave", "longest_ui_gap_ms", "peer_thread_gap_ms", "idle thread"),
        ("UI gap while playing", "BM_PlayToTheEnd", "longest_ui_gap_ms", "peer_thread_gap_ms", "idle thread")]
for label, bench, ours, peer, peer_label in rows:
    o, t = median(bench, ours), median(bench, peer)
    print(f"  {label:28s} ours {o:7.1f} ms   {peer_label:18s} {t:7.1f} ms   ratio {o / t:5.2f}"
          f"   (UI thread working: {median(bench, 'of_it_working_ms'):.1f} ms)" if "gap" in label else
          f"  {label:28s} ours {o:7.1f} ms   {peer_label:18s} {t:7.1f} ms   ratio {o / t:5.2f}")
PY
  done
}

echo "ours:  ${programs[*]} (through tools/with-jack.sh), $runs runs per phase"
run "idle"

cmake -S "$root" -B "$load_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Its own process group, so that the whole build stops with it.
setsid bash -c 'while :; do CCACHE_DISABLE=1 cmake --build "$1" -j"$2"; cmake --build "$1" --target clean; done' \
  load "$load_dir" "$jobs" >/dev/null 2>&1 &
load_pid=$!
sleep 10 # let the compilers fill the cores
run "beside a parallel build (-j$jobs)"
