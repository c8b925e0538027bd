#!/usr/bin/env bash
# Sets a batch run of ours beside the same chain through sox on the same 200 generated
# takes (3 s, 48 kHz, mono, 16 bit), whole process against whole process: ours is one
# fresh process per run (bench_batch --run, the batch core as the batch window drives
# it, each take edited where it lies, over a fresh copy of the takes), theirs a shell
# loop starting one sox per take.
# Dithering is off on both sides (sox -D; ours never dithers). Both sides take turns
# over several rounds, medians compared (ours / theirs: below 1 is faster), and the
# outputs are checked equal in number, length and level.
# Usage: bench/batch/compare_with_sox.sh [build dir] [rounds]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
takes=$work/takes
mkdir -p "$takes"

echo "Generating 200 takes in $takes (300 ms silence, 2.4 s pink noise, 300 ms silence)..."
for i in $(seq -w 1 200); do
  sox -n -r 48000 -c 1 -b 16 "$takes/take_$i.wav" synth 2.4 pinknoise vol 0.3 pad 0.3 0.3
done
cmake --build "$build" -j4 --target bench_batch >/dev/null
ours_cmd=("$build/bench/bench_batch" --run)
sox_chain=(-D -b 16 trim 0.05 -0.1 silence 1 0.01 1% reverse silence 1 0.01 1% reverse pad 0.2 0.4 rate -h 44100 norm -1.4)

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

# One run of ours in a fresh process over a fresh copy of the takes (the copy untimed).
ours_ms() { # [--run-in-memory]
  rm -rf "$work/project" && cp -r "$takes" "$work/project"
  local start
  start=$(date +%s%N)
  if [ $# -gt 0 ]; then
    "$build/bench/bench_batch" "$1" "$work/project" >/dev/null
  else
    "${ours_cmd[@]}" "$work/project" >/dev/null
  fi
  ms_since "$start"
}
sox_ms() {
  rm -rf "$work/sox_out" && mkdir -p "$work/sox_out"
  local start take
  start=$(date +%s%N)
  for take in "$takes"/*.wav; do
    sox "$take" "${sox_chain[@]:0:3}" "$work/sox_out/$(basename "$take")" "${sox_chain[@]:3}"
  done
  ms_since "$start"
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=() whole=() theirs=()
for ((r = 0; r < rounds; r++)); do
  whole+=("$(ours_ms --run-in-memory)")
  ours+=("$(ours_ms)")
  theirs+=("$(sox_ms)")
done
o=$(median "${ours[@]}")
w=$(median "${whole[@]}")
t=$(median "${theirs[@]}")

# Outputs: the same files, lengths within 20 ms, peaks within 0.1 dB (the RMS level is
# shown: the two find the edges of the sound a little differently).
python3 - "$work/project" "$work/sox_out" <<'PY'
import os, subprocess, sys
ours, theirs = sys.argv[1], sys.argv[2]
names = sorted(n for n in os.listdir(theirs) if n.endswith(".wav"))
assert names == sorted(n for n in os.listdir(ours) if n.endswith(".wav")), "different files"
def stats(path):
    out = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True).stderr
    v = {l[:10].strip(): l[10:].split() for l in out.splitlines()}
    return float(v["Length s"][0]), float(v["Pk lev dB"][0]), float(v["RMS lev dB"][0])
worst = [0.0, 0.0, 0.0]
for n in names:
    a, b = stats(os.path.join(ours, n)), stats(os.path.join(theirs, n))
    worst = [max(w, abs(x - y)) for w, x, y in zip(worst, a, b)]
print("outputs: %d files each; largest differences: length %.3f s, peak %.2f dB, RMS %.2f dB"
      % (len(names), *worst))
sys.exit(0 if worst[0] <= 0.02 and worst[1] <= 0.1 else 1)
PY

echo
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg); CPUs this script may use: $(taskset -pc $$ | sed 's/.*: *//')"
printf '%-44s %8s %8s %7s %8s\n' "200 takes, every step (median of $rounds, wall ms)" "ours" "sox" "ratio" "goal"
printf '%-44s %8s %8s %7s %8s\n' "whole process against whole processes" "$o" "$t" \
  "$(python3 -c "print(f'{$o/$t:.2f}')")" "<= 1.0"
printf '%-44s %8s %8s %7s\n' "  the same, every take loaded whole" "$w" "$t" "$(python3 -c "print(f'{$w/$t:.2f}')")"
echo "  rounds: ours ${ours[*]}; loaded whole ${whole[*]}; sox ${theirs[*]}"
echo "  ours:  ${ours_cmd[*]} PROJECT   (a fresh copy of the takes each round)"
echo "  sox:   for take in TAKES/*.wav; do sox \$take ${sox_chain[*]:0:3} OUT/\$take ${sox_chain[*]:3}; done"
