#!/usr/bin/env bash
# Runs a command with a private JACK server (dummy driver, no sound card needed) and
# stops that server by its saved PID afterwards, whatever the command's result.
# Only that server is ever touched: other JACK servers on the machine, their
# processes and their files in /dev/shm are left alone.
set -uo pipefail

# A server name of its own per working folder (or the folder ORV_JACK_FOLDER names, for a
# caller that starts its command elsewhere), so runs from different checkouts never
# share one; the command and every JACK client it starts ask for it by this name.
export JACK_DEFAULT_SERVER="orvtest-$(printf %s "${ORV_JACK_FOLDER:-$PWD}" | cksum | cut -d" " -f1)"
export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
LOG_DIR=${ORV_JACK_LOG_DIR:-$(mktemp -d)}

server_answers() { [[ $(timeout 30 jack_wait -c 2>/dev/null) == running ]]; }

# A run from the same folder still has its server up: share it, as a second
# server of the same name cannot start.
if server_answers; then
  echo "The JACK server $JACK_DEFAULT_SERVER already runs; using it." >&2
  "$@"
  exit
fi

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$LOG_DIR/jackd.log" 2>&1 &
JACKD_PID=$!

# A server with clients can take several seconds to leave; killing it sooner would
# leave its place in JACK's machine-wide server list taken.
stop_jackd() {
  kill -TERM "$JACKD_PID" 2>/dev/null || return 0
  for _ in $(seq 200); do kill -0 "$JACKD_PID" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$JACKD_PID" 2>/dev/null || true
}
trap stop_jackd EXIT

# On a busy machine the server can take long to answer: wait for it up to a generous
# deadline, and no longer than its process lives.
started=$SECONDS
until server_answers; do
  if ! kill -0 "$JACKD_PID" 2>/dev/null || [[ $(ps -o stat= -p "$JACKD_PID") == Z* ]]; then
    wait "$JACKD_PID"
    echo "The JACK server $JACK_DEFAULT_SERVER ended before it answered (exit status $?):" >&2
    cat "$LOG_DIR/jackd.log" >&2
    exit 1
  fi
  if ((SECONDS - started >= 90)); then
    echo "The JACK server $JACK_DEFAULT_SERVER did not answer within 90 s:" >&2
    cat "$LOG_DIR/jackd.log" >&2
    exit 1
  fi
  sleep 0.2
done

"$@"
