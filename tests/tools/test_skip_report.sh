#!/usr/bin/env bash
# The skip reporting of `make test` on a tiny CMake tree of its own: stand-in test programs
# print what QtTest and GoogleTest print and end as they would. A skipped case shows as
# "Skipped" unless a case of the same program failed (CTest's own skip pattern would hide
# that failure), tools/run-tests.sh lists every skip with its reason and fails on one the
# allow-list does not name.
set -uo pipefail
# The tree, its build and the checkout it reads all sit under paths with a space, as a
# checkout may: every path the tree's CMake and the scripts take must be quoted.
# shellcheck source=tests/tools/tiny_tree.sh
source "$(dirname "$0")/tiny_tree.sh" "${1:?usage: test_skip_report.sh <source dir>}" skips

mkdir -p "$WORK/tree"
program() { # name exit-code output-lines...
  local name=$1 code=$2; shift 2
  printf '%s\n' "$@" >"$WORK/tree/$name.out"
  printf 'cat "%s"\n%s\n' "$WORK/tree/$name.out" "$code" >"$WORK/tree/$name.sh"
}
program passes 'exit 0' 'PASS   : T::a()' 'Totals: 1 passed, 0 failed, 0 skipped'
program qt_skip_passes 'exit 0' 'PASS   : T::a()' 'SKIP   : T::b(row (one) two) needs a server: none here' \
  '   Loc: [t.cpp(9)]' 'Totals: 1 passed, 0 failed, 1 skipped'
program qt_skip_fails 'exit 1' 'SKIP   : T::b() no server' 'FAIL!  : T::c() Compared values are not the same' \
  'Totals: 0 passed, 1 failed, 1 skipped'
program qt_skip_fails_exit_0 'exit 0' 'SKIP   : T::b() no server' 'FAIL!  : T::c() wrong'
program gtest_skip_passes 'exit 0' '[ RUN      ] Locale.Comma' 't.cpp:29: Skipped' 'no comma locale installed' '' \
  '[  SKIPPED ] Locale.Comma (0 ms)' '[ RUN      ] Locale.Dot' '[       OK ] Locale.Dot (0 ms)' \
  '[  PASSED  ] 1 test.' '[  SKIPPED ] 1 test, listed below:' '[  SKIPPED ] Locale.Comma'
program gtest_skip_fails 'exit 1' '[  SKIPPED ] Locale.Comma (0 ms)' '[  FAILED  ] Locale.Dot (1 ms)'
program whole_program_skips 'exit 77' 'No JACK server answers: skipped.'
program skip_then_crash 'kill -SEGV $$' 'SKIP   : T::b() no server'
program seventy_seven_failures 'exit 77' 'FAIL!  : T::c() wrong'

{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(skips NONE)"
  echo "enable_testing()"
  echo "include(\"$SOURCE/cmake/OrvaneTesting.cmake\")"
  for script in "$WORK"/tree/*.sh; do
    name=$(basename "$script" .sh)
    echo "orv_add_test_command(NAME $name COMMAND bash \"$script\" TIMEOUT 20)"
  done
} >"$WORK/tree/CMakeLists.txt"
cmake -S "$WORK/tree" -B "$WORK/build" >/dev/null || { echo "FAIL the tiny tree does not configure"; exit 1; }

run() { # allow-list-lines ctest-args... : sets $out and $status
  printf '%s\n' "$1" >"$WORK/allow"; shift
  out=$(ORV_SKIP_ALLOWLIST="$WORK/allow" bash "$SOURCE/tools/run-tests.sh" "$WORK/build" "$@" 2>&1)
  status=$?
}
expect_result() { # test result (Passed, Skipped, Failed)
  local line
  line=$(grep -E "Test +#[0-9]+: $1 " <<<"$out")
  [[ $line == *"$2"* ]] || fail "$1: expected $2, CTest said: $line"
}
expect_line() { grep -qxF -- "$1" <<<"$out" || fail "expected the line '$1' in:"$'\n'"$out"; }

# Everything at once: the skips show, the failures stay failures, and the run fails.
run "qt_skip_passes: T::b(row (one) two)
gtest_skip_passes: Locale.*     # a comment
whole_program_skips: (whole program)"
expect_result passes Passed
expect_result qt_skip_passes Skipped
expect_result gtest_skip_passes Skipped
expect_result whole_program_skips Skipped
for failed in qt_skip_fails qt_skip_fails_exit_0 gtest_skip_fails skip_then_crash seventy_seven_failures; do
  expect_result $failed Failed
done
[[ $status -ne 0 ]] || fail "a run with failed tests ended with 0"
done_with "failures win over skips"

# Only the skipping programs, all allowed: the run passes and lists each skip once, with its reason.
run "qt_skip_passes: T::b(row (one) two)
gtest_skip_passes: Locale.*
whole_program_skips: (whole program)" -R '^(passes|qt_skip_passes|gtest_skip_passes|whole_program_skips)$'
[[ $status -eq 0 ]] || fail "allowed skips: the run ended with $status:"$'\n'"$out"
expect_line "Skipped cases (3):"
expect_line "  allowed     gtest_skip_passes: Locale.Comma: no comma locale installed"
expect_line "  allowed     qt_skip_passes: T::b(row (one) two): needs a server: none here"
expect_line "  allowed     whole_program_skips: (whole program): No JACK server answers: skipped."
done_with "allowed skips are listed and pass"

# One skip not on the list fails the run, though every test passed or skipped.
run "qt_skip_passes: T::b(*)" -R '^(passes|qt_skip_passes|gtest_skip_passes)$'
[[ $status -ne 0 ]] || fail "a skip outside the allow-list passed"
expect_line "  NOT ALLOWED gtest_skip_passes: Locale.Comma: no comma locale installed"
expect_line "  allowed     qt_skip_passes: T::b(row (one) two): needs a server: none here"
done_with "a skip outside the allow-list fails"

# No skips in this run: nothing left over from the last one is listed.
run "" -R '^passes$'
[[ $status -eq 0 && $out != *"Skipped cases"* ]] || fail "a run without skips: status $status, output:"$'\n'"$out"
done_with "a run without skips lists none"

exit $((failures > 0))
