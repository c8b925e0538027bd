#!/usr/bin/env bash
# Runs bench_audio_thread on a private JACK server twice: on an idle machine, then
# while a parallel build of this project (ccache off, so it really compiles) keeps
# every core busy in a folder of its own. Prints the figures of both runs.
# Usage: bench/audio/run_audio_thread.sh [build dir] [jobs of the load build]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
jobs=${2:-$(nproc)}
# ORV_BENCH_BIN runs a copy kept from another build (figures before a change).
bench=${ORV_BENCH_BIN:-$build/bench/audio/bench_audio_thread}
[ -n "${ORV_BENCH_BIN:-}" ] || cmake --build "$build" -j3 --target bench_audio_thread >/dev/null
load_dir=$(mktemp -d)
load_pid=

stop_load() {
  if [ -n "$load_pid" ]; then
    kill -TERM -- "-$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
  fi
  rm -rf "$load_dir"
}
trap stop_load EXIT

run() {
  echo "== $1"
  "$root/tools/with-jack.sh" "$bench" --benchmark_counters_tabular=true 2>&1 | grep -E "^(BM_|Benchmark|-)"
}

run "idle"

cmake -S "$root" -B "$load_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Its own process group, so that the whole build stops with it.
setsid env CCACHE_DISABLE=1 cmake --build "$load_dir" -j"$jobs" >/dev/null 2>&1 &
load_pid=$!
sleep 10 # let the compilers fill the cores
run "beside a parallel build (-j$jobs)"
