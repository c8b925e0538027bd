#!/usr/bin/env bash
# Runs bench_audio_thread on a private JACK server twice: on an idle machine, then
# while a parallel build of this project (ccache off, so it really compiles, and
# started again whenever it ends) keeps every core busy in a folder of its own.
# Several benchmark programs (say, one built before a change and one after) take
# turns in each phase, so they meet the same load.
# Usage: bench/audio/run_audio_thread.sh [build dir] [jobs of the load build] [program...]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  cmake --build "$build" -j3 --target bench_audio_thread >/dev/null
  programs=("$build/bench/audio/bench_audio_thread")
fi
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
  for program in "${programs[@]}"; do
    echo "== $1: $program"
    "$root/tools/with-jack.sh" "$program" --benchmark_counters_tabular=true 2>&1 | grep -E "^(BM_|Benchmark|-)"
  done
}

run "idle"

cmake -S "$root" -B "$load_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Its own process group, so that the whole build stops with it.
setsid bash -c 'while :; do CCACHE_DISABLE=1 cmake --build "$1" -j"$2"; cmake --build "$1" --target clean; done' \
  load "$load_dir" "$jobs" >/dev/null 2>&1 &
load_pid=$!
sleep 10 # let the compilers fill the cores
run "beside a parallel build (-j$jobs)"
