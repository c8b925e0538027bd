#!/usr/bin/env bash
# Runs BM_RecordingAtLength of bench_audio_thread: the 30 s take on the ordinary test
# server (through tools/with-jack.sh, in step with the clock), the 10- and 60-minute
# takes on a private dummy server of its own that runs SPEED times faster than the
# clock (its periods follow each other sooner), so an hour of sound takes minutes;
# each of the recorder's turns then collects SPEED times the sound it would. The
# machine's load shows in the idle thread's gap beside each figure. Several programs
# (say one built before a change and one after) take turns in each round.
# Usage: bench/audio/run_long_recording.sh [speed] [rounds] [program...]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
speed=${1:-12}
rounds=${2:-1}
shift $(($# < 2 ? $# : 2))
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  cmake --build "$root/build" -j4 --target bench_audio_thread >/dev/null
  programs=("$root/build/bench/audio/bench_audio_thread")
fi

# The private fast server: named after this run, stopped by its own PID only.
fast_server="orvlong-$$"
jackd_pid=
stop_server() {
  [ -n "$jackd_pid" ] || return 0
  kill -TERM "$jackd_pid" 2>/dev/null || return 0
  for _ in $(seq 200); do kill -0 "$jackd_pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$jackd_pid" 2>/dev/null || true
}
trap stop_server EXIT
JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -n "$fast_server" -d dummy -r 48000 -p 1024 \
  -w $((1024 * 1000000 / 48000 / speed)) >/dev/null 2>&1 &
jackd_pid=$!
JACK_DEFAULT_SERVER="$fast_server" timeout 20 jack_wait -w -t 15 >/dev/null

for ((r = 1; r <= rounds; r++)); do
  for program in "${programs[@]}"; do
    echo "== round $r: $program"
    (cd "$root" && tools/with-jack.sh "$program" --benchmark_filter='BM_RecordingAtLength/30/' 2>/dev/null | grep BM_)
    JACK_DEFAULT_SERVER="$fast_server" JACK_NO_START_SERVER=1 \
      "$program" --benchmark_filter='BM_RecordingAtLength/(600|3600)/' 2>/dev/null | grep BM_ | sed "s/\$/   (server at ${speed}x)/"
  done
done
