#!/usr/bin/env bash
# Runs CTest in a build folder, then lists every skipped case and fails on any skip
# the allow-list does not name:
#   run-tests.sh BUILD [ctest options...]
# The skips are what tools/run-test.sh recorded in BUILD/Testing/skips during this run.
# The allow-list (ORV_SKIP_ALLOWLIST, by default tests/skip-allowlist.txt) holds one
# glob a line, matched against "test: case"; '#' starts a comment.
set -uo pipefail
build=${1:?usage: run-tests.sh BUILD [ctest options...]}
shift
allowlist=${ORV_SKIP_ALLOWLIST:-$(dirname "$0")/../tests/skip-allowlist.txt}
skip_dir=$build/Testing/skips

rm -rf "$skip_dir"
ctest --test-dir "$build" "$@"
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
