#!/usr/bin/env bash
# Runs `make test`'s tests as a small CI machine under load runs them: pinned to two
# cores with a busy loop on each, ROUNDS times, and prints each round's failures.
#   loaded-test.sh ROUNDS [ctest options...]      e.g. loaded-test.sh 10 -L jack
# The build folder is BUILD (default build; `make build` first), the cores ORV_LOADED_CPUS
# (default the first two this script may run on, so a run pinned with taskset stays on
# the cores it was given); every round's whole output is kept in ORV_LOADED_LOG_DIR
# (default a new folder under /tmp). Ends with 0 only when every round passed.
set -uo pipefail
rounds=${1:?usage: loaded-test.sh ROUNDS [ctest options...]}
shift
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a number above 0, not '$rounds'" >&2; exit 2; }
cd "$(dirname "$0")/.."
build=${BUILD:-build}

# The first two cores of this process's affinity list ("0-3,6" and the like).
own_cores() {
  local list range first last found=()
  list=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/$$/status)
  IFS=, read -ra ranges <<<"$list"
  for range in "${ranges[@]}"; do
    first=${range%-*} last=${range#*-}
    for ((core = first; core <= last && ${#found[@]} < 2; core++)); do found+=("$core"); done
  done
  (IFS=,; echo "${found[*]}")
}
cpus=${ORV_LOADED_CPUS:-$(own_cores)}
[[ $cpus =~ ^[0-9]+(,[0-9]+)*$ ]] || { echo "no cores to run on: '$cpus'" >&2; exit 2; }
logs=${ORV_LOADED_LOG_DIR:-$(mktemp -d /tmp/orv-loaded-XXXXXX)}
mkdir -p "$logs"

# One busy loop on each of the cores; ended by their own PIDs, whatever the rounds did.
busy=()
stop_busy() { [[ ${#busy[@]} -gt 0 ]] && kill "${busy[@]}" 2>/dev/null; wait "${busy[@]}" 2>/dev/null; }
trap stop_busy EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
IFS=, read -ra cores <<<"$cpus"
for core in "${cores[@]}"; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  busy+=($!)
done

echo "$rounds round(s) of the tests in $build on cores $cpus, each with a busy loop (PIDs ${busy[*]}); logs in $logs"
failed_rounds=0
for round in $(seq "$rounds"); do
  log=$logs/round-$round.log
  started=$SECONDS
  taskset -c "$cpus" tools/with-jack.sh tools/run-tests.sh "$build" --output-on-failure --no-tests=error -j2 "$@" >"$log" 2>&1
  status=$?
  took=$((SECONDS - started))
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
  failures=$(sed -n '/^The following tests FAILED:/,/^[^[:space:]]/{/^[[:space:]]/p}' "$log" | sed 's/^[[:space:]]*//')
  if [[ $status -eq 0 ]]; then
    echo "round $round: passed ($summary, ${took} s)"
    continue
  fi
  failed_rounds=$((failed_rounds + 1))
  echo "round $round: FAILED ($summary, ${took} s)"
  if [[ -n $failures ]]; then
    sed 's/^/  /' <<<"$failures"
  else
    echo "  no test failed: the skip check or the JACK server ended the run (see $log)"
  fi
done
echo "$failed_rounds of $rounds round(s) failed"
exit $((failed_rounds > 0))
