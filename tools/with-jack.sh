#!/usr/bin/env bash
# Runs a command with a private JACK server (dummy driver, no sound card needed)
# and stops the server by its saved PID afterwards, whatever the command's result.
set -uo pipefail

# A server of its own per checkout: runs from different checkouts never share one, and a
# run frees whatever place a killed server of the same checkout left in JACK's server list.
export JACK_DEFAULT_SERVER="orvtest-$(printf %s "$PWD" | cksum | cut -d" " -f1)" JACK_NO_AUDIO_RESERVATION=1
LOG_DIR=${ORV_JACK_LOG_DIR:-$(mktemp -d)}

# JACK keeps a machine-wide list of servers with a few places in shared memory; a server
# that was killed keeps its place. With no server running, that state is stale: clear it.
if ! pgrep -x jackd >/dev/null 2>&1; then
  rm -rf /dev/shm/jack-* /dev/shm/jack_* 2>/dev/null || true
fi

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$LOG_DIR/jackd.log" 2>&1 &
JACKD_PID=$!

stop_jackd() {
  kill -TERM "$JACKD_PID" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$JACKD_PID" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$JACKD_PID" 2>/dev/null || true
}
trap stop_jackd EXIT

if ! timeout 20 jack_wait -w -t 15 >/dev/null 2>&1; then
  echo "The JACK server did not start:" >&2
  cat "$LOG_DIR/jackd.log" >&2
  exit 1
fi

"$@"
