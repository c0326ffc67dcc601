#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each one for
# SECONDS seconds, one after the other, on one core. Fails when any target
# finds a crash, a hang, a leak, undefined behaviour or a broken property.
#
#   scripts/fuzz.sh SECONDS [TARGET ...]     (default: every target)
#
# New corpus entries and crash inputs go to a temporary folder, never into the
# repository; the folder is removed after a clean run and kept (its path is
# printed) after a finding. A finding's input can be replayed with
#   build/fuzz/tests/fuzz/TARGET FILE
# FUZZ_BUILD_DIR overrides the build folder (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET ...]" >&2
  exit 2
fi
seconds=$1
shift

root=$(pwd)
build=${FUZZ_BUILD_DIR:-build/fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVELKA_FUZZ=ON -DTOVELKA_BUILD_GUI=OFF -DTOVELKA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzzers

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# In memory where there is /dev/shm: the settings target replaces its file on
# every run, and a flush to disk would slow it down a hundredfold.
scratch=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/tovelka-fuzz.XXXXXX")
export TMPDIR=$work  # the targets' own scratch folders end up here too

passed=0
failed=()
for target in "${targets[@]}"; do
  binary=$root/$build/tests/fuzz/$target
  seeds=$root/tests/fuzz/corpus/$target
  corpus=$work/corpus/$target
  mkdir -p "$corpus" "$work/artifacts"
  options=(
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$work/artifacts/$target-"
  )
  [ -f "tests/fuzz/$target.dict" ] && options+=(-dict="$root/tests/fuzz/$target.dict")

  echo "== $target: ${seconds}s"
  log=$work/$target.log
  # The first corpus folder receives the new inputs; the seeds are only read.
  if "$binary" "${options[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    passed=$((passed + 1))
    result=ok
  else
    failed+=("$target")
    result=FINDING
    tail -n 60 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  done_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$done_line")
  features=$(sed -n 's/.* ft: \([0-9]*\) .*/\1/p' <<<"$done_line")
  entries=$(find "$corpus" -type f | wc -l)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  echo "   $result: ${runs:-?} executions (${rate:-?}/s), coverage ${cov:-?} edges, ${features:-?} features," \
    "$entries new corpus entries"
done

echo "fuzz: $passed passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]}; inputs and logs kept in $work" >&2
  exit 1
fi
rm -rf "$work"
