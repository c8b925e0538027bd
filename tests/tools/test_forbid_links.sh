#!/usr/bin/env bash
# orv_forbid_links on a tiny project: a core that reaches Qt Widgets through another
# library, privately or through an interface library, fails the configuration and is
# named; a clean core configures.
set -uo pipefail
CMAKE_DIR=${1:?usage: test_forbid_links.sh <cmake folder>}
FIXTURE=$(cd "$(dirname "$0")/forbid_links" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

failures=0
check() { # case expected-exit
  local name=$1 want=$2
  cmake -S "$FIXTURE" -B "$WORK/$name" -DORV_CMAKE_DIR="$CMAKE_DIR" -DCASE="$name" >"$WORK/$name.out" 2>&1
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL $name: exit $got, expected $want"; cat "$WORK/$name.out"; failures=$((failures + 1)); return
  fi
  if [[ $want -ne 0 ]] && ! grep -qF "core links Qt6::Widgets: a core is Qt Core only" "$WORK/$name.out"; then
    echo "FAIL $name: the core is not named"; cat "$WORK/$name.out"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

check clean 0
check private 1
check interface 1

exit $((failures > 0))
