#!/usr/bin/env bash
# Sets our audio work beside sox and lame doing the same work on the same take, whole
# process against whole process: each side is one fresh process per run (start-up,
# loading and writing included), timed from outside, both sides in turns over several
# rounds, medians compared (ours / theirs: below 1 is faster). Outputs are checked
# equal in length and peak. Then the page faults of take after take in one process,
# and the peak memory while editing.
# Usage: bench/audio/compare_with_sox.sh [build dir] [rounds]
#   ORV_BENCH_WAV=take.wav  use this take instead of a generated 10-minute one
#   ORV_LONG_WAV=take.wav   the take the memory benchmark edits (default: the same)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

take=${ORV_BENCH_WAV:-}
if [ -z "$take" ]; then
  take=$work/take.wav
  echo "Generating $take (2 s silence, 596 s pink noise, 2 s silence, 48 kHz stereo 16 bit)..."
  sox -n -r 48000 -c 2 -b 16 "$take" synth 596 pinknoise vol 0.1 pad 2 2
fi
cmake --build "$build" -j4 --target audio_work bench_audio_memory >/dev/null
ours=$build/bench/audio/audio_work
# "Single-threaded": every thread of ours on one CPU, as sox runs on one.
one_cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')

wall_ms() { # command...: "wall cpu" of one whole run in ms (cpu: user + system, children included)
  local start end cpu
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S' -o "$work/cpu" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  cpu=$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/cpu")
  echo "$(( (end - start) / 1000000 )):$cpu"
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { python3 -c "print(f'{$1/$2:.2f}')"; }

declare -A runs cpus
# label: sides run in turn, each command given as one string. Wall and CPU medians;
# the ratio of each side to the last (the peer).
compare() {
  local label=$1 target=$2
  shift 2
  local sides=("$@") i got
  for ((r = 0; r < rounds; r++)); do
    for i in "${!sides[@]}"; do
      rm -f "$work"/out_*
      got=$(eval "wall_ms ${sides[$i]}")
      runs[$label/$i]+=" ${got%%:*}"
      cpus[$label/$i]+=" ${got##*:}"
    done
  done
  local theirs theirsCpu
  theirs=$(median ${runs[$label/$((${#sides[@]} - 1))]})
  theirsCpu=$(median ${cpus[$label/$((${#sides[@]} - 1))]})
  for i in "${!sides[@]}"; do
    local m c
    m=$(median ${runs[$label/$i]})
    c=$(median ${cpus[$label/$i]})
    printf '  %-62s %7s ms (CPU %6s ms)' "${sides[$i]//$work\//}" "$m" "$c"
    if [ "$i" -lt $((${#sides[@]} - 1)) ]; then
      printf '   ratio %s, CPU %s (goal <= %s)\n' "$(ratio "$m" "$theirs")" "$(ratio "$c" "$theirsCpu")" "$target"
    else
      printf '   (peer)\n'
    fi
  done
}

# Length (s), peak and RMS level (dB) of a WAV, as sox reports them.
levels() { sox "$1" -n stats 2>&1 | awk '/^Length s/ { l = $3 } /^Pk lev dB/ { p = $4 } /^RMS lev dB/ { r = $4 } END { print l, p, r }'; }

echo
echo "Whole process, wall ms, median of $rounds interleaved rounds (take: ${take//$work\//})"
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg); CPUs this script may use: $(taskset -pc $$ | sed 's/.*: *//')"
echo "(a) load + peaks"
compare a 1.0 "$ours peaks $take" "taskset -c $one_cpu $ours peaks $take" "sox $take -n stats"
echo "(b) cut silence at both ends (1 %), normalise -0.5 dB, 44.1 kHz 16-bit WAV, dither off"
echo "    (chain: edited on file and written block by block, as a batch run does;"
echo "     chain-in-memory: the whole take loaded, edited and written, as the editor does)"
compare b 0.5 "$ours chain $take $work/out_ours.wav" "$ours chain-in-memory $take $work/out_whole.wav" \
  "sox $take -D -b 16 $work/out_sox.wav silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -0.5 rate -h 44100"
"$ours" chain "$take" "$work/ours.wav"
sox "$take" -D -b 16 "$work/sox.wav" silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -0.5 rate -h 44100 2>/dev/null
read -r ol op or < <(levels "$work/ours.wav")
read -r sl sp sr < <(levels "$work/sox.wav")
echo "    outputs: ours ${ol} s, peak ${op} dB, RMS ${or} dB; sox ${sl} s, peak ${sp} dB, RMS ${sr} dB"
python3 -c "import sys; sys.exit(0 if abs($ol-$sl) <= 0.02 and abs($op-($sp)) <= 0.1 and abs($or-($sr)) <= 0.05 else 1)" ||
  { echo "    OUTPUTS DIFFER"; exit 1; }
echo "(c) MP3 128 kbps CBR"
compare c 1.1 "$ours mp3 $take $work/out_ours.mp3" "lame --quiet --cbr -b 128 $take $work/out_lame.mp3"

echo
echo "(d) take after take in one process (an editor loading line after line): the second"
echo "    load on reuses the first one's buffer"
"$ours" reload "$take" 3 | sed 's/^/    /'

long=${ORV_LONG_WAV:-$take}
echo
echo "(e) peak memory while editing ${long//$work\//} (load, analyse, trim, silence, normalise, delete, flatten, undo x4)"
ORV_BENCH_WAV=$long "$build/bench/audio/bench_audio_memory" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
m = json.load(sys.stdin)["benchmarks"][0]
peak, samples, limit = m["peak_MB"], m["samples_MB"], m["limit_MB"]
verdict = "within" if peak <= limit else "OVER"
print(f"    {peak:.0f} MB = {peak / samples:.2f} x the samples as float32 ({samples:.0f} MB); "
      f"limit 1.2 x = {limit:.0f} MB: {verdict}")'
