#!/usr/bin/env bash
# `make test` runs the tests through tools/run-tests.sh, which lists every skipped case
# and fails on one that tests/skip-allowlist.txt does not name, and builds through it, so
# the tests labelled jack run while the rest builds: the command make would run for
# `make test` (make -n, the installing and configuring left out) says so.
set -uo pipefail
SOURCE=${1:?usage: test_make_test_checks_skips.sh <source dir>}
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

recipe=$(make -n --no-print-directory -C "$SOURCE" -o deps-test -o configure test BUILD=orv-build JOBS=2 2>&1)
status=$?
[[ $status -eq 0 && -n $recipe ]] || { echo "FAIL make -n test ended with $status:"$'\n'"$recipe"; exit 1; }
shown=$'\n'"$recipe"

# The runner, on the build folder, as the last step of the command: its status is the run's.
grep -qE '(^|[[:space:]])tools/run-tests\.sh "?orv-build"?( [^;&|]*)?$' <<<"$recipe" \
  || fail "make test does not end by running the tests through tools/run-tests.sh:$shown"
grep -qE '(^|[[:space:]])tools/run-tests\.sh "?orv-build"? --build 2( |$)' <<<"$recipe" \
  || fail "make test does not build through tools/run-tests.sh --build with its jobs:$shown"
grep -qE '(^|[[:space:];&|(])(cmake --build|ninja)([[:space:]]|$)' <<<"$recipe" \
  && fail "make test builds before the runner, so the jack tests wait for the whole build:$shown"
grep -qE '(^|[[:space:];&|(])ctest([[:space:]]|$)' <<<"$recipe" \
  && fail "make test runs ctest itself, past the skip check:$shown"
[[ $recipe == *ORV_SKIP_ALLOWLIST* ]] && fail "make test checks the skips against another list:$shown"
grep -q '/tests/skip-allowlist.txt}$' <(grep -E '^allowlist=' "$SOURCE/tools/run-tests.sh") \
  || fail "tools/run-tests.sh does not check the skips against tests/skip-allowlist.txt by default"

[[ $failures -eq 0 ]] && echo "ok   make test checks the skipped cases against the allow-list"
exit $((failures > 0))
