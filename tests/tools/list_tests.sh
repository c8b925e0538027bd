#!/usr/bin/env bash
# Prints CTest's list of a build folder's tests (ctest --show-only=json-v1). CTest empties
# the folder's Testing/Temporary/LastTest.log even when it only lists, and a test that
# lists runs inside the run whose log that is: so the list is made from a folder of its
# own, whose one subfolder is the build folder.
#   list_tests.sh BUILD
set -uo pipefail
BUILD=$(cd "${1:?usage: list_tests.sh <build dir>}" && pwd) || exit 1
own=$(mktemp -d)
trap 'rm -rf "$own"' EXIT
quoted=${BUILD//\\/\\\\}
quoted=${quoted//\"/\\\"}
printf 'subdirs("%s")\n' "$quoted" >"$own/CTestTestfile.cmake"
ctest --test-dir "$own" --show-only=json-v1
