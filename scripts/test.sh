#!/usr/bin/env bash
# Builds with warnings as errors and runs every test, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for 30 seconds.
# The tests of the plain build include the manual pages under man --warnings and the
# Debian package (tests/install/).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
passed=0

run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") | tee "$dir/ctest.log"
  local n
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")
  passed=$((passed + ${n:-0}))
}

run build
run build-asan -DQX_SANITIZE=ON
bash scripts/fuzz.sh 30 | tee build/fuzz.log
fuzzed=$(grep -c ' ok ' build/fuzz.log || true)
echo "all: $((passed + fuzzed)) passed, 0 failed"
