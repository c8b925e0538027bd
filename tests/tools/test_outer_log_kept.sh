#!/usr/bin/env bash
# The tools tests that list the build's tests (they run CTest on the build folder whose run
# they are part of) leave that run's Testing/Temporary/LastTest.log whole: on a tiny tree
# whose own tests are those checks, the log still holds what the test before them printed.
set -uo pipefail
SOURCE=$(cd "${1:?usage: test_outer_log_kept.sh <source dir>}" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orv outer log.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

mkdir -p "$WORK/tree"
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(outer NONE)"
  echo "enable_testing()"
  echo "include(\"$SOURCE/cmake/OrvaneTesting.cmake\")"
  echo "orv_add_test_command(NAME first COMMAND echo \"what the first test printed\")"
  echo "orv_jack_test(first)"
  echo "orv_add_test_command(NAME every_test_reports_skips COMMAND bash \"$SOURCE/tests/tools/test_every_test_reports_skips.sh\" \"\${CMAKE_BINARY_DIR}\")"
  echo "orv_add_test_command(NAME jack_tests_lock COMMAND bash \"$SOURCE/tests/tools/test_jack_tests_lock.sh\" \"\${CMAKE_BINARY_DIR}\")"
  echo "set_tests_properties(every_test_reports_skips PROPERTIES DEPENDS first)"
  echo "set_tests_properties(jack_tests_lock PROPERTIES DEPENDS every_test_reports_skips)"
} >"$WORK/tree/CMakeLists.txt"
cmake -S "$WORK/tree" -B "$WORK/build" -G Ninja >/dev/null || { echo "FAIL the tiny tree does not configure"; exit 1; }

out=$(ctest --test-dir "$WORK/build" --output-on-failure 2>&1)
[[ $? -eq 0 ]] || fail "the tiny tree's tests failed:"$'\n'"$out"
log=$WORK/build/Testing/Temporary/LastTest.log
grep -qF "what the first test printed" "$log" 2>/dev/null \
  || fail "the run's LastTest.log lost the first test's output:"$'\n'"$(cat "$log" 2>/dev/null)"
for name in every_test_reports_skips jack_tests_lock; do
  grep -qE "Testing: $name\$" "$log" 2>/dev/null || fail "the run's LastTest.log does not name $name"
done
[[ $failures -eq 0 ]] && echo "ok   listing the build's tests keeps the run's LastTest.log"
exit $((failures > 0))
