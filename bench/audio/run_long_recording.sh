#!/usr/bin/env bash
# Runs BM_RecordingAtLength of bench_audio_thread: the 30 s take on the ordinary test
# server (through tools/with-jack.sh, 48 kHz, recorded at 44.1 kHz), the takes holding
# the samples of 10 and 60 minutes at 44.1 kHz on a private dummy server of its own at
# 192 kHz, recorded at that rate, so an hour's samples come in under 14 minutes (each
# turn of the recorder then collects 4.4 times what it would at 44.1 kHz; a busy
# machine's dummy server keeps no faster rate). The
# machine's load shows in the idle thread's gap beside each figure. Several programs
# (say one built before a change and one after) take turns in each round.
# Usage: bench/audio/run_long_recording.sh [rounds] [program...]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-1}
shift $(($# < 1 ? $# : 1))
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  cmake --build "$root/build" -j4 --target bench_audio_thread >/dev/null
  programs=("$root/build/bench/audio/bench_audio_thread")
fi
fast_rate=192000

# The private server: named after this run, stopped by its own PID only.
fast_server="orvlong-$$"
jackd_pid=
stop_server() {
  [ -n "$jackd_pid" ] || return 0
  kill -TERM "$jackd_pid" 2>/dev/null || return 0
  for _ in $(seq 200); do kill -0 "$jackd_pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$jackd_pid" 2>/dev/null || true
}
trap stop_server EXIT
JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -n "$fast_server" -d dummy -r $fast_rate -p 4096 >/dev/null 2>&1 &
jackd_pid=$!
JACK_DEFAULT_SERVER="$fast_server" timeout 20 jack_wait -w -t 15 >/dev/null 2>&1

for ((r = 1; r <= rounds; r++)); do
  for program in "${programs[@]}"; do
    echo "== round $r: $program"
    (cd "$root" && tools/with-jack.sh "$program" --benchmark_filter='BM_RecordingAtLength/30/' 2>/dev/null | grep BM_ || true)
    JACK_DEFAULT_SERVER="$fast_server" JACK_NO_START_SERVER=1 ORV_BENCH_RECORDING_RATE=$fast_rate \
      "$program" --benchmark_filter='BM_RecordingAtLength/(600|3600)/' 2>/dev/null | grep BM_ | sed "s/\$/   (at $fast_rate Hz)/" || true
  done
done
