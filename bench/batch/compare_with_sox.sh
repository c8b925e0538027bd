#!/usr/bin/env bash
# Runs the batch benchmark and the same chain through sox, one sox process per take as
# a shell loop runs it, on the same 200 generated takes (3 s, 48 kHz, mono, 16 bit), in
# one run, and prints the ratio (ours / theirs: below 1 is faster). Ours and theirs take
# turns, three rounds each, and the medians are compared, so a busy machine weighs on
# both sides alike.
# Usage: bench/batch/compare_with_sox.sh [build dir]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
takes=$work/takes
mkdir -p "$takes" "$work/sox_out"

echo "Generating 200 takes in $takes (300 ms silence, 2.4 s pink noise, 300 ms silence)..."
for i in $(seq -w 1 200); do
  sox -n -r 48000 -c 1 -b 16 "$takes/take_$i.wav" synth 2.4 pinknoise vol 0.3 pad 0.3 0.3
done
cmake --build "$build" -j3 --target bench_batch >/dev/null

# Wall time in ms of one whole run of ours, and of the sox loop over every take.
ours_ms() {
  ORV_BENCH_TAKES=$takes "$build/bench/bench_batch" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print(round(json.load(sys.stdin)["benchmarks"][0]["real_time"]))'
}
theirs_ms() {
  local start end
  start=$(date +%s%N)
  for take in "$takes"/*.wav; do
    sox "$take" -b 16 "$work/sox_out/$(basename "$take")" \
      trim 0.05 -0.1 silence 1 0.01 1% reverse silence 1 0.01 1% reverse pad 0.2 0.4 rate -h 44100 norm -1.4
  done
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

ours=() theirs=()
for _ in 1 2 3; do
  ours+=("$(ours_ms)")
  theirs+=("$(theirs_ms)")
done
o=$(median "${ours[@]}")
t=$(median "${theirs[@]}")
echo
printf '%-58s %8s %8s %7s %8s\n' "200 takes, every step (median of 3, wall ms)" "ours" "sox" "ratio" "target"
printf '%-58s %8s %8s %7s %8s\n' "cut, silences, normalise -1.4 dB, 44.1 kHz 16-bit WAV" "$o" "$t" \
  "$(python3 -c "print(f'{$o/$t:.2f}')")" "<= 1.5"
echo "  rounds: ours ${ours[*]}; sox ${theirs[*]}"
echo "  sox, per take: sox IN -b 16 OUT trim 0.05 -0.1 silence 1 0.01 1% reverse silence 1 0.01 1% reverse"
echo "                 pad 0.2 0.4 rate -h 44100 norm -1.4"
