#!/usr/bin/env bash
# Runs fuzz targets side by side for a set time, each over its seed corpus and its past
# crashes; new inputs go to <build>/corpus/<target>, crashing or hanging inputs to
# <build>/artifacts/<target>/. Exits non-zero when any target found something.
#
#   fuzz/run.sh <fuzz build folder> <seconds> <target>...
set -uo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
pids=()
for target in "$@"; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target" "$build/logs"
  dict=()
  [[ -f "$here/$target/$target.dict" ]] && dict=(-dict="$here/$target/$target.dict")
  # -timeout: an input read for longer counts as a hang; -rss_limit_mb: as a memory blow-up;
  # -max_len: inputs stay near the seeds' size, whatever regressions lie beside them.
  "$build/fuzz/fuzz_$target" "$build/corpus/$target" "$here/$target/corpus" "$here/$target/regressions" \
    "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target/" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  target=${*:i+1:1}
  if wait "${pids[$i]}"; then result=clean; else result="FOUND SOMETHING"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$')
  echo "$target: ${runs:-?} inputs in ${seconds}s ($(( ${runs:-0} / seconds )) a second), $result (log: $build/logs/$target.log)"
done
exit $status
