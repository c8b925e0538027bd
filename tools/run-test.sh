#!/usr/bin/env bash
# Runs one test program for CTest and turns skipped cases into CTest's "Skipped":
#   run-test.sh NAME SKIP_DIR COMMAND [ARGS...]
# A program that fails stays failed, whatever else it skipped: CTest's own skip
# pattern would win over the exit code, so the decision is made here instead.
#   - a failure (exit code other than 0 and 77, or a failed case in the output): that exit code (1 if it was 0 or 77);
#   - otherwise, any skipped case (QtTest "SKIP   : ", GoogleTest "[  SKIPPED ] ") or exit code 77:
#     the skipped cases are written to SKIP_DIR/NAME.skips, one "NAME<tab>case<tab>reason" a line, and the exit code is 77;
#   - otherwise 0.
# tools/run-tests.sh lists the skips after the run and checks them against the allow-list.
set -uo pipefail
name=${1:?usage: run-test.sh NAME SKIP_DIR COMMAND [ARGS...]}
skip_dir=${2:?usage: run-test.sh NAME SKIP_DIR COMMAND [ARGS...]}
shift 2
mkdir -p "$skip_dir"
record=$skip_dir/$name.skips
rm -f "$record"

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}

if [[ $status -ne 0 && $status -ne 77 ]]; then
  exit "$status"
fi
if grep -qE '^(FAIL!  : |\[  FAILED  \] )' "$output"; then
  echo "$name: a case failed although the program ended with $status" >&2
  exit 1
fi

# One line per skipped case: QtTest names it "Class::function(row)", GoogleTest "Suite.Case".
skips=$(awk -v name="$name" '
  /^SKIP   : / {
    # "Class::function(row) reason": the case ends where its parentheses balance.
    line = substr($0, 10); depth = 0; end = 0
    for (i = 1; i <= length(line) && !end; i++) {
      c = substr(line, i, 1)
      if (c == "(") depth++
      else if (c == ")" && --depth == 0) end = i
    }
    if (!end) end = index(line " ", " ") - 1
    what = substr(line, 1, end); why = substr(line, end + 2)
    print name "\t" what "\t" why
    next
  }
  /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
    what = $4
    if (!(what in seen)) { seen[what] = 1; print name "\t" what "\t" reason }
    next
  }
  /[^[:space:]]/ { reason = $0 }
' "$output")
if [[ -z $skips && $status -eq 77 ]]; then
  skips="$name"$'\t(whole program)\t'"$(grep -v '^[[:space:]]*$' "$output" | tail -n 1)"
fi
if [[ -n $skips ]]; then
  printf '%s\n' "$skips" >"$record"
  echo "Skipped in $name:"
  printf '%s\n' "$skips" | awk -F '\t' '{ print "  " $2 ": " $3 }'
  exit 77
fi
exit 0
