#!/usr/bin/env bash
# tools/loaded-test.sh on a tiny CMake tree of stand-in tests: every round runs them all
# and prints its failures by name, the busy loops end with the script, and the script
# ends with failure when any round failed. Started pinned to cores of this test's own
# and with no cores named (not even by a caller's ORV_LOADED_CPUS, as when this test runs
# inside a loaded run), it keeps every process it starts on those cores. The tree, its
# build and the checkout it runs from sit under paths with a space.
set -uo pipefail
# shellcheck source=tests/tools/tiny_tree.sh
source "$(dirname "$0")/tiny_tree.sh" "${1:?usage: test_loaded_test.sh <source dir>}" loaded

cores_of() { # an affinity list ("0-3,6"): one core a line
  local range core
  IFS=, read -ra ranges <<<"$1"
  for range in "${ranges[@]}"; do
    for ((core = ${range%-*}; core <= ${range#*-}; core++)); do echo "$core"; done
  done
}
mapfile -t allowed < <(cores_of "$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/$$/status)")
# The script is pinned to the last two of them (the last one when there are fewer than
# three), so its first two cores are never the first two of this test.
if [[ ${#allowed[@]} -ge 3 ]]; then pinned="${allowed[-2]},${allowed[-1]}"; else pinned=${allowed[-1]}; fi

mkdir -p "$WORK/tree"
# "flaky" fails every second time it runs, so the second round alone fails.
printf 'exit 0\n' >"$WORK/tree/steady.sh"
printf 'n=$(cat "%s/count" 2>/dev/null || echo 0); echo $((n + 1)) >"%s/count"; exit $(((n + 1) %% 2 == 0))\n' \
  "$WORK" "$WORK" >"$WORK/tree/flaky.sh"
# "where" writes every process of the script's session (it runs in one of its own) and
# their children (a JACK server starts a session of its own) with the cores each may run on.
cat >"$WORK/tree/where.sh" <<'PROBE'
session=$(ps -o sid= -p $$)
declare -A children
while read -r pid parent; do children[$parent]+=" $pid"; done < <(ps -e -o pid=,ppid=)
read -ra todo <<<"$(ps -e -o pid=,sid= | awk -v s="$session" '$1 == s { print $1 }')"
while [[ ${#todo[@]} -gt 0 ]]; do
  pid=${todo[0]}; todo=("${todo[@]:1}")
  cores=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null) &&
    [[ -n $cores ]] && echo "$pid $cores $(cat "/proc/$pid/comm" 2>/dev/null)" >>"$ORV_PROBE_LOG"
  read -ra more <<<"${children[$pid]:-}"
  todo+=("${more[@]}")
done
exit 0
PROBE
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(loaded NONE)"
  echo "enable_testing()"
  echo "include(\"$SOURCE/cmake/OrvaneTesting.cmake\")"
  for name in steady flaky where; do
    echo "orv_add_test_command(NAME $name COMMAND bash \"$WORK/tree/$name.sh\" TIMEOUT 20)"
  done
} >"$WORK/tree/CMakeLists.txt"
cmake -S "$WORK/tree" -B "$WORK/build" >/dev/null || { echo "FAIL the tiny tree does not configure"; exit 1; }

out=$(BUILD="$WORK/build" ORV_LOADED_LOG_DIR="$WORK/logs" ORV_PROBE_LOG="$WORK/where" \
  setsid taskset -c "$pinned" env -u ORV_LOADED_CPUS bash "$SOURCE/tools/loaded-test.sh" 2 2>&1)
status=$?
expect_line() { grep -qE -- "$1" <<<"$out" || fail "expected a line matching '$1' in:"$'\n'"$out"; }
expect_line '^round 1: passed \(100% tests passed, 0 tests failed out of 3, [0-9]+ s\)$'
expect_line '^round 2: FAILED \([0-9]+% tests passed, 1 tests failed out of 3, [0-9]+ s\)$'
expect_line '^  [0-9]+ - flaky \(Failed\)$'
expect_line '^1 of 2 round\(s\) failed$'
[[ $status -ne 0 ]] || fail "a run with a failed round ended with 0"
[[ -s $WORK/logs/round-2.log ]] || fail "the second round's output was not kept"
[[ $(cat "$WORK/count") == 2 ]] || fail "the tests did not run once a round"
# The busy loops it started are gone.
loops=$(sed -n 's/.*busy loop (PIDs \([0-9 ]*\)).*/\1/p' <<<"$out")
[[ -n $loops ]] || fail "the busy loops' PIDs are not shown:"$'\n'"$out"
for pid in $loops; do
  kill -0 "$pid" 2>/dev/null && fail "the busy loop $pid outlived the script"
done
[[ $failures -eq 0 ]] && echo "ok   each round's failures are named and the run fails"

# Every process it started stayed on the cores it was pinned to, the busy loops among them.
reported=$failures
expect_line "^2 round\\(s\\) of the tests in .* on cores $pinned, each with a busy loop"
[[ -s $WORK/where ]] || fail "the probe saw no process of the script"
while read -r pid cores name; do
  outside=$(comm -23 <(cores_of "$cores" | sort) <(cores_of "$pinned" | sort) | paste -sd,)
  [[ -z $outside ]] || fail "$name ($pid) may run on cores $cores, outside $pinned"
done <"$WORK/where"
for pid in $loops; do
  grep -q "^$pid " "$WORK/where" || fail "the probe did not see the busy loop $pid"
done
[[ $failures -eq $reported ]] && echo "ok   pinned to cores $pinned, it keeps every process it starts there"
exit $((failures > 0))
