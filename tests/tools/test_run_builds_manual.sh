#!/usr/bin/env bash
# `make run` builds only the targets its recipe names, and Help > Open Manual > From Local
# Drive opens the manual page beside the program: those targets must make the page. The
# page is set aside in the build folder, exactly those targets are built again, and the
# page must be back in bin/. The page set aside goes back whatever the outcome.
set -uo pipefail
SOURCE=$(cd "${1:?usage: test_run_builds_manual.sh <source folder> <build folder>}" && pwd) || exit 1
BUILD=$(cd "${2:?usage: test_run_builds_manual.sh <source folder> <build folder>}" && pwd) || exit 1
PAGE="$BUILD/bin/OV_Manual.html"
KEPT="$PAGE.set-aside-$$"
LOG=$(mktemp)

# The targets as the Makefile's run recipe names them, without running any of it.
targets=$(make --no-print-directory -n -C "$SOURCE" run BUILD="$BUILD" JOBS=2 |
  sed -n 's/^cmake --build .* --target \(.*\)$/\1/p')
if [[ -z $targets ]]; then
  echo "FAIL no 'cmake --build ... --target' line in the recipe of make run"
  exit 1
fi

put_back() {
  rm -f "$LOG"
  if [[ -e $KEPT ]]; then
    if [[ -e $PAGE ]]; then rm -f "$KEPT"; else mv "$KEPT" "$PAGE"; fi
  fi
}
trap put_back EXIT
[[ -e $PAGE ]] && mv "$PAGE" "$KEPT"

# shellcheck disable=SC2086 # the recipe's targets, one word each
if ! cmake --build "$BUILD" -j2 --target $targets >"$LOG" 2>&1; then
  echo "FAIL building the targets of make run ($targets) failed:"
  tail -20 "$LOG"
  exit 1
fi
if [[ ! -s $PAGE ]]; then
  echo "FAIL the targets of make run ($targets) leave no manual page at $PAGE"
  exit 1
fi
echo "ok   the targets of make run ($targets) make $PAGE"
