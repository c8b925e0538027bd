#!/usr/bin/env bash
# Runs CTest in a build folder, then lists every skipped case and fails on any skip
# the allow-list does not name:
#   run-tests.sh BUILD [--build JOBS] [ctest options...]
# With --build, the folder is built first with JOBS jobs, and building and testing overlap:
# the tests labelled jack run one after another on the one JACK server and take longest,
# so their programs (the target orvane_jack_tests) are built first and they run in the
# background while the rest builds; the other tests run once all is built. Each half keeps
# its own log in BUILD/Testing/Temporary (JackTests.log, OtherTests.log), as both would
# write CTest's LastTest.log. The run fails when the build or either half fails.
# The skips are what tools/run-test.sh recorded in BUILD/Testing/skips during this run.
# The allow-list (ORV_SKIP_ALLOWLIST, by default tests/skip-allowlist.txt) holds one
# glob a line, matched against "test: case"; '#' starts a comment.
set -uo pipefail
usage="usage: run-tests.sh BUILD [--build JOBS] [ctest options...]"
build=${1:?$usage}
shift
jobs=
if [[ ${1:-} == --build ]]; then
  jobs=${2:-}
  [[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "$usage (JOBS a number above 0, not '$jobs')" >&2; exit 2; }
  shift 2
fi
allowlist=${ORV_SKIP_ALLOWLIST:-$(dirname "$0")/../tests/skip-allowlist.txt}
skip_dir=$build/Testing/skips

# Builds and tests as the header says; the status is the first failure's.
build_and_test() {
  local logs=$build/Testing/Temporary jack_pid jack_status status=0
  cmake --build "$build" -j"$jobs" --target orvane_jack_tests || return
  mkdir -p "$logs"
  echo "The tests labelled jack run while the rest builds; their report follows the other tests'."
  # Its output goes to a file of its own, so it does not break into the build's.
  ctest --test-dir "$build" -L jack --output-log "$logs/JackTests.log" "$@" >"$logs/JackTests.out" 2>&1 &
  jack_pid=$!
  if cmake --build "$build" -j"$jobs"; then
    ctest --test-dir "$build" -LE jack --output-log "$logs/OtherTests.log" "$@" || status=$?
  else
    status=$?
    echo "The build failed: waiting for the tests labelled jack to end."
  fi
  wait "$jack_pid"
  jack_status=$?
  echo
  echo "The tests labelled jack (run while the rest built):"
  cat "$logs/JackTests.out"
  [[ $status -ne 0 ]] && return "$status"
  return "$jack_status"
}

rm -rf "$skip_dir"
if [[ -n $jobs ]]; then
  build_and_test "$@"
else
  ctest --test-dir "$build" "$@"
fi
status=$?

allowed=()
if [[ -r $allowlist ]]; then
  while IFS= read -r line; do
    line=${line%%#*}
    line=${line%"${line##*[![:space:]]}"}
    [[ -n $line ]] && allowed+=("$line")
  done <"$allowlist"
fi

shopt -s nullglob
skips=()
for record in "$skip_dir"/*.skips; do
  while IFS= read -r skip; do skips+=("$skip"); done <"$record"
done
[[ ${#skips[@]} -eq 0 ]] && exit "$status"

unlisted=0
echo
echo "Skipped cases (${#skips[@]}):"
for skip in "${skips[@]}"; do
  IFS=$'\t' read -r test which reason <<<"$skip"
  what="$test: $which"
  mark="NOT ALLOWED"
  for pattern in "${allowed[@]}"; do
    # shellcheck disable=SC2053  # the allow-list holds globs
    if [[ $what == $pattern ]]; then mark="allowed"; break; fi
  done
  [[ $mark == allowed ]] || unlisted=$((unlisted + 1))
  printf '  %-11s %s: %s\n' "$mark" "$what" "$reason"
done
if [[ $unlisted -gt 0 ]]; then
  echo "$unlisted skipped case(s) are not on the allow-list ($allowlist): make them run, or list them there with the reason."
  exit 1
fi
exit "$status"
