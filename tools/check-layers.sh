#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer, so a core can never
# come to depend on a window (or anything on the program's wiring).
# Usage: check-layers.sh <src folder>
set -uo pipefail
SRC=${1:?usage: check-layers.sh <src folder>}

# Layer of a folder under src/, bottom (0) to top (5).
layer_of() {
  case "$1" in
    base/*) echo 0 ;;
    shell/core/*) echo 1 ;;
    audio/base/* | audio/dsp/* | audio/codec/* | audio/io/* | audio/controls/* | import/office/*) echo 2 ;;
    */core/* | take/* | audio/take/* | batch/editor/*) echo 3 ;;
    */ui/* | audio/page/*) echo 4 ;;
    app/*) echo 5 ;;
    shell/tools/*) echo 1 ;;
    *) echo unknown ;;
  esac
}

is_window_header() { [[ "$1" =~ ^Q(Widget|Dialog|MainWindow|PushButton|Label|LineEdit|TextEdit|Application|MessageBox|Abstract(Button|Scroll)|ComboBox|CheckBox|RadioButton|Slider|ProgressBar|Frame|GroupBox|Menu|Action|tWidgets)[A-Za-z]*$ ]]; }

status=0
cd "$SRC" || exit 2
while IFS= read -r file; do
  own=$(layer_of "$file")
  [[ $own == unknown ]] && { echo "$file: folder has no layer in tools/check-layers.sh" >&2; status=1; continue; }
  while IFS= read -r included; do
    if [[ "$included" == */* && -e "$included" ]]; then
      theirs=$(layer_of "$included")
      if [[ $theirs == unknown || $theirs -gt $own ]]; then
        echo "$file includes $included from a higher layer" >&2; status=1
      fi
    elif [[ $own -le 3 ]] && is_window_header "$included"; then
      echo "$file (a core) includes the window header <$included>" >&2; status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's#^\./##' | sort)
exit $status
