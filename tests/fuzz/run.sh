#!/usr/bin/env bash
# Runs every fuzz target of a VELMOR_FUZZ build at the same time for a fixed number of seconds,
# each from its stored inputs (seeds and earlier findings, which stay unchanged) and a fresh
# corpus folder for what it finds new. Fails when any target reports a finding; the input that
# shows it is left in the work folder, to be kept in tests/fuzz/crashes/<target>.
# usage: tests/fuzz/run.sh <build folder> <seconds> [<work folder>]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
work="${3:-$(mktemp -d)}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
targets=()
for program in "$build"/tests/fuzz/fuzz_*; do
  name="$(basename "$program")"
  [[ "$name" == fuzz_replay_* ]] || targets+=("${name#fuzz_}")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz (configure with -DVELMOR_FUZZ=ON)"
  exit 1
fi
# The targets save files, and saving syncs them: memory is far faster than a disk.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$work/$t-" "$work/$t" "$here/corpus/$t" "$here/crashes/$t" \
    >"$work/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  t="${targets[$k]}"
  if wait "${pids[$k]}"; then
    echo "fuzz_$t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$') executions, no finding"
  else
    echo "fuzz_$t: FINDING (log $work/$t.log)"
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/$t.log" | head -5
    status=1
  fi
done
exit $status
