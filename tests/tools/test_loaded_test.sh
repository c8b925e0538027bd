#!/usr/bin/env bash
# tools/loaded-test.sh on a tiny CMake tree of stand-in tests: every round runs them all
# and prints its failures by name, the busy loops end with the script, and the script
# ends with failure when any round failed.
set -uo pipefail
SOURCE=${1:?usage: test_loaded_test.sh <source dir>}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

mkdir -p "$WORK/tree"
# "flaky" fails every second time it runs, so the second round alone fails.
printf 'exit 0\n' >"$WORK/tree/steady.sh"
printf 'n=$(cat "%s/count" 2>/dev/null || echo 0); echo $((n + 1)) >"%s/count"; exit $(((n + 1) %% 2 == 0))\n' \
  "$WORK" "$WORK" >"$WORK/tree/flaky.sh"
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(loaded NONE)"
  echo "enable_testing()"
  echo "include($SOURCE/cmake/OrvaneTesting.cmake)"
  echo "orv_add_test_command(NAME steady COMMAND bash $WORK/tree/steady.sh TIMEOUT 20)"
  echo "orv_add_test_command(NAME flaky COMMAND bash $WORK/tree/flaky.sh TIMEOUT 20)"
} >"$WORK/tree/CMakeLists.txt"
cmake -S "$WORK/tree" -B "$WORK/build" >/dev/null || { echo "FAIL the tiny tree does not configure"; exit 1; }

out=$(BUILD="$WORK/build" ORV_LOADED_LOG_DIR="$WORK/logs" bash "$SOURCE/tools/loaded-test.sh" 2 2>&1)
status=$?
expect_line() { grep -qE -- "$1" <<<"$out" || fail "expected a line matching '$1' in:"$'\n'"$out"; }
expect_line '^round 1: passed \(100% tests passed, 0 tests failed out of 2, [0-9]+ s\)$'
expect_line '^round 2: FAILED \(50% tests passed, 1 tests failed out of 2, [0-9]+ s\)$'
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
exit $((failures > 0))
