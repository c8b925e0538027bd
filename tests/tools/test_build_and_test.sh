#!/usr/bin/env bash
# `make test`'s overlapped run (tools/run-tests.sh --build) on a tiny CMake tree of its own:
# what the tests labelled jack need is built first, those tests run while the rest builds
# (the rest's build waits until one of them has started, and fails if none does), the
# others run after the build, each test once; a failure or a skip off the allow-list in
# either half, or a failed build, fails the run; each half's output is kept in a log of
# its own, and the skips of both halves are listed together. The tree and its build sit
# under paths with a space.
set -uo pipefail
# shellcheck source=tests/tools/tiny_tree.sh
source "$(dirname "$0")/tiny_tree.sh" "${1:?usage: test_build_and_test.sh <source dir>}" overlap
BUILD="$WORK/build"

# Each stand-in test counts its runs and ends as the file "<name>.mode" says: pass, fail or skip.
mkdir -p "$WORK/tree"
program() { # name [shell lines run first...]
  local name=$1; shift
  {
    printf 'n=$(cat "%s/%s.runs" 2>/dev/null || echo 0); echo $((n + 1)) >"%s/%s.runs"\n' "$WORK" "$name" "$WORK" "$name"
    printf '%s\n' "$@"
    printf 'case $(cat "%s/%s.mode") in\n' "$WORK" "$name"
    printf '  fail) echo "%s: FAIL!  : T::a() the fault to keep"; exit 1 ;;\n' "$name"
    printf '  skip) echo "SKIP   : T::b() no server here"; exit 0 ;;\n'
    printf 'esac\necho "PASS   : T::a()"\n'
  } >"$WORK/tree/$name.sh"
}
# The jack test needs what the target jack_tool makes, and says that it started.
program jack_first "[[ -e \"$BUILD/jack-tool-made\" ]] || { echo 'jack_tool was not built first'; exit 1; }" \
  "touch \"$WORK/jack-started\""
program jack_second
program other
# The rest's build: waits for a jack test to start, for 60 s at most; "broken" fails it.
cat >"$WORK/tree/rest.sh" <<REST
[[ \$(cat "$WORK/rest.mode") == broken ]] && { echo "rest: the build breaks here"; exit 1; }
for _ in \$(seq 600); do [[ -e "$WORK/jack-started" ]] && exit 0; sleep 0.1; done
echo "rest: no jack test started while the rest built"; exit 1
REST
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(overlap NONE)"
  echo "enable_testing()"
  echo "include(\"$SOURCE/cmake/OrvaneTesting.cmake\")"
  echo "add_custom_target(jack_tool ALL COMMAND \${CMAKE_COMMAND} -E touch \"$BUILD/jack-tool-made\")"
  echo "add_custom_target(rest ALL COMMAND bash \"$WORK/tree/rest.sh\")"
  for name in jack_first jack_second other; do
    echo "orv_add_test_command(NAME $name COMMAND bash \"$WORK/tree/$name.sh\" TIMEOUT 60)"
  done
  echo "orv_jack_test(jack_first NEEDS jack_tool)"
  echo "orv_jack_test(jack_second)"
} >"$WORK/tree/CMakeLists.txt"
cmake -S "$WORK/tree" -B "$BUILD" -G Ninja >/dev/null || { echo "FAIL the tiny tree does not configure"; exit 1; }

run() { # allow-list modes(jack_first jack_second other rest): sets $out and $status
  printf '%s\n' "$1" >"$WORK/allow"
  echo "$2" >"$WORK/jack_first.mode"; echo "$3" >"$WORK/jack_second.mode"
  echo "$4" >"$WORK/other.mode"; echo "$5" >"$WORK/rest.mode"
  rm -f "$WORK"/*.runs "$WORK/jack-started" "$BUILD/jack-tool-made"
  out=$(ORV_SKIP_ALLOWLIST="$WORK/allow" bash "$SOURCE/tools/run-tests.sh" "$BUILD" --build 2 \
    --output-on-failure --no-tests=error -j2 2>&1)
  status=$?
}
expect_line() { grep -qxF -- "$1" <<<"$out" || fail "expected the line '$1' in:"$'\n'"$out"; }
expect_runs() { # name count
  local runs
  runs=$(cat "$WORK/$1.runs" 2>/dev/null || echo 0)
  [[ $runs -eq $2 ]] || fail "$1 ran $runs time(s), not $2:"$'\n'"$out"
}
logs=$BUILD/Testing/Temporary

# Everything passes, one allowed skip in the background half: the run passes, the skip is listed.
run "jack_second: T::b()" pass skip pass waits
[[ $status -eq 0 ]] || fail "a passing run ended with $status:"$'\n'"$out"
for name in jack_first jack_second other; do expect_runs $name 1; done
expect_line "Skipped cases (1):"
expect_line "  allowed     jack_second: T::b(): no server here"
grep -q 'jack_first' "$logs/JackTests.log" 2>/dev/null || fail "JackTests.log does not hold the jack tests"
grep -q 'other' "$logs/OtherTests.log" 2>/dev/null || fail "OtherTests.log does not hold the other tests"
grep -q 'jack_' "$logs/OtherTests.log" && fail "the jack tests ran again with the others"
done_with "the jack tests run while the rest builds, the others after it, each once"

# A jack test fails in the background: the run fails, and its output is kept in its half's log.
run "" fail pass pass waits
[[ $status -ne 0 ]] || fail "a run whose jack test failed ended with 0:"$'\n'"$out"
expect_runs other 1
grep -qF 'jack_first: FAIL!  : T::a() the fault to keep' "$logs/JackTests.log" 2>/dev/null \
  || fail "JackTests.log lost the failed jack test's output"
[[ $out == *"jack_first: FAIL!  : T::a() the fault to keep"* ]] || fail "the failed jack test's output is not shown:"$'\n'"$out"
done_with "a jack test that fails in the background fails the run"

# A skip in the background half that the allow-list does not name fails the run.
run "" pass skip pass waits
[[ $status -ne 0 ]] || fail "a run with an unlisted skip among the jack tests ended with 0"
expect_line "  NOT ALLOWED jack_second: T::b(): no server here"
done_with "an unlisted skip among the jack tests fails the run"

# One of the others fails: the run fails, the jack half is still reported.
run "" pass pass fail waits
[[ $status -ne 0 ]] || fail "a run whose other test failed ended with 0"
grep -qF 'other: FAIL!  : T::a() the fault to keep' "$logs/OtherTests.log" 2>/dev/null \
  || fail "OtherTests.log lost the failed test's output"
done_with "a failure among the others fails the run"

# The rest's build fails: the run fails once the jack half has ended, and the others do not run.
run "" pass pass pass broken
[[ $status -ne 0 ]] || fail "a run whose build failed ended with 0"
expect_runs jack_first 1
expect_runs other 0
done_with "a failed build fails the run"

exit $((failures > 0))
