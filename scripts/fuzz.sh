#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) in build-fuzz and runs each for SECONDS on a copy of its seed corpus, all
# at once. Fails when any target finds a crash, a hang, a leak or a sanitizer report;
# the input that shows it is kept under build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS]      (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DQX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$PWD/$build/findings
mkdir -p "$findings"

targets=()
for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done

for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp -r "fuzz/corpus/$t/." "$work/$t/"
  # A run longer than 25 s or a memory use above 2 GB counts as a finding.
  "$build/fuzz_$t" "$work/$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$t-" >"$work/$t.log" 2>&1 &
  echo $! >"$work/$t.pid"
done

failed=0
for t in "${targets[@]}"; do
  if wait "$(cat "$work/$t.pid")"; then status=ok; else status=FINDING; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$t.log")
  cov=$(grep -o 'cov: [0-9]*' "$work/$t.log" | tail -1 | cut -d' ' -f2)
  corp=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$work/$t.log" | tail -1 | cut -d' ' -f2)
  printf '%-18s %-8s runs %-10s exec/s %-7s cov %-6s corpus %s\n' \
    "$t" "$status" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${corp:-?}"
  if [[ $status != ok ]]; then
    grep -E 'ERROR|SUMMARY|Test unit written|deadly|timeout|out-of-memory' "$work/$t.log" \
      | head -20 || true
  fi
done
exit "$failed"
