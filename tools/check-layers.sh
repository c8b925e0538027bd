#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer, so a core can never
# come to depend on a window (or anything on the program's wiring), and when two
# folders include each other. One listing and
# one grep over the tree, judged in one awk pass: it runs on every build.
# Usage: check-layers.sh <src folder>
set -uo pipefail
SRC=${1:?usage: check-layers.sh <src folder>}
cd "$SRC" || exit 2

{
  find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf 'file %P\n'
  grep -rH --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' . |
    sed -n 's#^\./\([^:]*\):[[:space:]]*\#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*#include \1 \2#p'
} | awk '
  # Layer of a path under src/, bottom (0) to top (7); -1 when its folder has none.
  function layer(p) {
    if (p ~ /^base\//) return 0
    if (p ~ /^shell\/(core|tools)\//) return 1
    if (p ~ /^(audio\/(base|dsp|codec|io|controls)|import\/office)\//) return 2
    if (p ~ /^.+\/core\// || p ~ /^(batch\/editor|take\/files|recorder\/setup|import\/documents)\//) return 3
    if (p ~ /^shell\/ui\//) return 4
    if (p ~ /^widgets\//) return 5
    if (p ~ /^.+\/ui\// || p ~ /^recorder\/controls\//) return 6
    if (p ~ /^app\//) return 7
    return -1
  }
  function is_window_header(h) {
    if (h ~ /^QtWidgets\//) return 1
    return h ~ /^Q(Widget|Dialog|MainWindow|PushButton|Label|LineEdit|TextEdit|Application|MessageBox|Abstract(Button|Scroll)|ComboBox|CheckBox|RadioButton|Slider|ProgressBar|Frame|GroupBox|Menu|Action|tWidgets)[A-Za-z]*$/
  }
  function folder(p) { sub(/\/[^\/]*$/, "", p); return p }
  function part(p) { sub(/\/.*$/, "", p); return p }
  function note(from, to, why) {
    if (from != to && !((from, to) in uses)) { uses[from, to] = why; order[++pairs] = from SUBSEP to }
  }
  function fail(message) { print message > "/dev/stderr"; status = 1 }
  $1 == "file" {
    exists[$2] = 1
    if (layer($2) < 0) fail($2 ": folder has no layer in tools/check-layers.sh")
    next
  }
  $1 == "include" {
    file = $2; included = $3; own = layer(file)
    if (own < 0) next
    if (included ~ /\// && (included in exists)) {
      theirs = layer(included)
      if (theirs < 0 || theirs > own) fail(file " includes " included " from a higher layer")
      note(folder(file), folder(included), file " includes " included)
      note(part(file), part(included), file " includes " included)
    } else if (own <= 3 && is_window_header(included)) {
      fail(file " (a core) includes the window header <" included ">")
    }
  }
  END {
    # Folders (and the parts under src/ that hold them) include one another one way only:
    # what both need lives in a folder below them.
    for (i = 1; i <= pairs; ++i) {
      split(order[i], pair, SUBSEP)
      if (pair[1] < pair[2] && ((pair[2], pair[1]) in uses))
        fail(pair[1] " and " pair[2] " include each other: " uses[pair[1], pair[2]] ", " uses[pair[2], pair[1]])
    }
    exit status
  }'
