#!/usr/bin/env bash
# Runs the audio benchmarks and the same work through sox and lame on the same
# generated take (10 minutes, 48 kHz, stereo, 16 bit), in one run, and prints the
# ratios (ours / theirs: below 1 is faster). Ours and theirs take turns, three rounds
# each, and the medians are compared, so a busy machine weighs on both sides alike.
# Usage: bench/audio/compare_with_sox.sh [build dir]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
take=$work/take.wav

echo "Generating $take (2 s silence, 596 s pink noise, 2 s silence)..."
sox -n -r 48000 -c 2 -b 16 "$take" synth 596 pinknoise vol 0.3 pad 2 2
cmake --build "$build" -j4 --target bench_audio_speed bench_audio_memory >/dev/null
export ORV_BENCH_WAV=$take
speed=$build/bench/audio/bench_audio_speed

# Wall time in ms of one run of a benchmark of ours (one iteration in a fresh process,
# as their command runs), and of one command of theirs.
ours_ms() {
  "$speed" --benchmark_filter="^$1" --benchmark_min_time=0.000001 --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print(round(json.load(sys.stdin)["benchmarks"][0]["real_time"]))'
}
theirs_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

compare() { # label, our benchmark, target, their command...
  local label=$1 name=$2 target=$3
  shift 3
  local ours=() theirs=()
  for _ in 1 2 3; do
    ours+=("$(ours_ms "$name")")
    theirs+=("$(theirs_ms "$@")")
  done
  local o t
  o=$(median "${ours[@]}")
  t=$(median "${theirs[@]}")
  printf '%-46s %8s %10s %7s %8s   (%s x real time)\n' "$label" "$o" "$t" \
    "$(python3 -c "print(f'{$o/$t:.2f}')")" "<= $target" "$(python3 -c "print(round(600000/$o))")"
}

echo
printf '%-46s %8s %10s %7s %8s\n' "work (median of 3, ms)" "ours" "theirs" "ratio" "target"
compare "(a) load + peak analysis" BM_LoadAndPeaks 1.0 sox "$take" -n stat
compare "(b) trim, normalise, 44.1 kHz, 16-bit WAV" BM_TrimNormalizeResampleExport 1.0 \
  sox "$take" -D -b 16 "$work/sox_chain.wav" \
  silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -0.5 rate -h 44100
compare "(c) MP3 128 kbps CBR" BM_Mp3Cbr128Export 1.1 lame --quiet --cbr -b 128 "$take" "$work/lame.mp3"
echo "  theirs: (a) sox FILE -n stat"
echo "          (b) sox FILE -D -b 16 OUT silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -0.5 rate -h 44100"
echo "          (c) lame --cbr -b 128 FILE OUT"

"$build/bench/audio/bench_audio_memory" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
m = json.load(sys.stdin)["benchmarks"][0]
peak, samples, limit = m["peak_MB"], m["samples_MB"], m["limit_MB"]
verdict = "within" if peak <= limit else "OVER"
print(f"(d) peak memory while editing: {peak:.0f} MB (samples as float32 {samples:.0f} MB, "
      f"limit 1.5 x samples + 60 MB = {limit:.0f} MB): {verdict}")'
