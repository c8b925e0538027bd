#!/usr/bin/env bash
# with-jack.sh and run.sh beside two foreign JACK servers (one whose process is named
# jackd, one not): each script asks for its server by name, starts its own only when
# the program would otherwise have none, and leaves the foreign servers, their
# processes and their files in /dev/shm alone. As root the test runs in PID and
# /dev/shm namespaces of its own, so no other server on the machine is ever at risk.
set -uo pipefail
TOOLS=$(cd "${1:?usage: test_jack_scripts.sh <tools folder>}" && pwd)

if [[ -z "${ORV_JACK_TEST_ISOLATED:-}" ]] && [[ $(id -u) -eq 0 ]] &&
   unshare -pfm --mount-proc -- true 2>/dev/null; then
  exec env ORV_JACK_TEST_ISOLATED=1 unshare -pfm --mount-proc -- \
    sh -c 'mount -t tmpfs -o size=1g,mode=1777 tmpfs /dev/shm && exec bash "$0" "$@"' "$0" "$@"
fi

unset JACK_DEFAULT_SERVER
export JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
WORK=$(mktemp -d)
PIDS=()
NAMES=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done; done
  rm -rf "$WORK"
}
trap cleanup EXIT

answers() { [[ $(JACK_DEFAULT_SERVER=$1 timeout 30 jack_wait -c 2>/dev/null) == running ]]; }
# A stand-in server is ready when it answers; on a busy machine that can take long, so
# the wait ends at a generous deadline or as soon as its process is gone.
START_DEADLINE=90
start_foreign() { # program name
  "$1" --no-realtime -n "$2" -d dummy -r 48000 -p 1024 >"$WORK/$2.log" 2>&1 &
  PIDS+=($!)
  NAMES+=("$2")
  local pid=$! started=$SECONDS
  until answers "$2"; do
    if ! kill -0 "$pid" 2>/dev/null || [[ $(ps -o stat= -p "$pid") == Z* ]]; then
      wait "$pid"
      echo "FAIL the stand-in server $2 ended before it answered ($(ended_by $?)):"; cat "$WORK/$2.log"; exit 1
    fi
    if ((SECONDS - started >= START_DEADLINE)); then
      echo "FAIL the stand-in server $2 did not answer within $START_DEADLINE s:"; cat "$WORK/$2.log"; exit 1
    fi
    sleep 0.2
  done
}
ended_by() { # exit status of a process that ended
  if (($1 > 128)); then echo "signal $(kill -l $(($1 - 128)))"; else echo "exit code $1"; fi
}
ln -s "$(command -v jackd)" "$WORK/otherjackd"
FOREIGN=(orvforeign-$$-a orvforeign-$$-b)
start_foreign "$WORK/otherjackd" "${FOREIGN[0]}"

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
snapshot() { ls /dev/shm | sort >"$WORK/shm.before"; }
foreign_untouched() { # case name
  local i pid status
  for i in "${!PIDS[@]}"; do
    pid=${PIDS[i]}
    kill -0 "$pid" 2>/dev/null && [[ $(ps -o stat= -p "$pid") != Z* ]] && continue
    wait "$pid"; status=$?
    case $(ended_by $status) in
      "signal SEGV" | "signal BUS" | "signal ILL" | "signal FPE" | "signal ABRT")
        # A fault of the stand-in itself, not something the script did to it; no case
        # can be judged without it.
        fail "$1: the stand-in server ${NAMES[i]} crashed ($(ended_by $status)); its log:"
        cat "$WORK/${NAMES[i]}.log"
        exit 1 ;;
      *) fail "$1: the foreign server ${NAMES[i]}'s process is gone ($(ended_by $status))" ;;
    esac
  done
  for name in "${NAMES[@]}"; do answers "$name" || fail "$1: the foreign server $name no longer answers"; done
  ls /dev/shm | sort >"$WORK/shm.after"
  local lost
  lost=$(comm -23 "$WORK/shm.before" "$WORK/shm.after")
  [[ -z "$lost" ]] || fail "$1: files in /dev/shm were removed: $lost"
}

# with-jack.sh, while no process is named jackd: its own server answers the command,
# and is gone afterwards.
snapshot
mkdir -p "$WORK/checkout"
seen=$(cd "$WORK/checkout" && "$TOOLS/with-jack.sh" bash -c 'echo "$JACK_DEFAULT_SERVER $(jack_wait -c 2>/dev/null)"')
read -r own state <<<"$seen"
[[ $own == orvtest-* && $state == running ]] || fail "with-jack.sh: the command saw '$seen'"
answers "$own" && fail "with-jack.sh: its server $own still runs"
foreign_untouched with-jack.sh
echo "done with-jack.sh"

# run.sh, while a foreign process named jackd runs: a stand-in program reports its working folder and the server it finds.
mkdir -p "$WORK/bin" "$WORK/home"
cat >"$WORK/bin/Orvane" <<'STUB'
#!/usr/bin/env bash
echo "$PWD|${JACK_DEFAULT_SERVER:-default}|$(jack_wait -c 2>/dev/null)" >"$REPORT"
STUB
chmod +x "$WORK/bin/Orvane"
start_foreign jackd "${FOREIGN[1]}"
snapshot
run_program() { # server the caller asks for (empty: the default one)
  env -u XDG_RUNTIME_DIR ${1:+JACK_DEFAULT_SERVER=$1} HOME="$WORK/home" DISPLAY=:0 REPORT="$WORK/report" \
    "$TOOLS/run.sh" "$WORK/bin" >/dev/null 2>&1 </dev/null
  cat "$WORK/report"
}
if [[ -r /proc/asound/cards ]] && grep -q '^ *[0-9]' /proc/asound/cards; then
  echo "SKIP   : tools_jack_scripts::runWithoutADevice() this machine has a sound card"
else
  IFS='|' read -r folder server state <<<"$(run_program "")"
  [[ $folder == "$WORK/home" ]] || fail "run.sh: the program ran in '$folder', not the home folder"
  [[ $server == orvtest-* && $state == running ]] || fail "run.sh with only foreign servers: the program found '$server $state'"
  # Named after the checkout the script belongs to, not after the home folder it starts the program in.
  checkout_server="orvtest-$(printf %s "$(dirname "$TOOLS")" | cksum | cut -d" " -f1)"
  [[ $server == "$checkout_server" ]] || fail "run.sh: the private server is '$server', not the checkout's $checkout_server"
  foreign_untouched "run.sh, private server"
fi
IFS='|' read -r folder server state <<<"$(run_program "${FOREIGN[1]}")"
[[ $server == "${FOREIGN[1]}" && $state == running ]] || fail "run.sh with the asked-for server up: the program found '$server $state'"
foreign_untouched "run.sh, asked-for server"
echo "done run.sh"

exit $((failures > 0))
