#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each for SECONDS on a copy of its seed corpus, all at once.
#   scripts/fuzz.sh [SECONDS [TARGET...]]   (SECONDS 30 by default; every target unless
#                                            some are named, as in fuzz/corpus/; the
#                                            build folder is $QX_FUZZ_BUILD, by
#                                            default build-fuzz)
# First each target runs an empty input three times a hundred times: what one takes on
# this machine, now (the fastest hundred), sets the target's limits per input. An input
# that takes 2000 times as long (2 s at least) is reported as slow; one that runs five
# times longer than that (20 s at least, 60 s at most) as a hang. Then a line per target
# as it ends: ok with its figures, or what it found and the file that holds the input
# (kept under BUILD/findings/; the target's whole output is in BUILD/fuzz-logs/).
# Exit status: 0 nothing found, 1 a target found something, 2 the build failed, 130 or
# 143 interrupted (SIGINT, SIGTERM) with nothing found. Interrupted, it stops the
# targets it started and reports what they did so far.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
seconds=${1:-30}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]" >&2
  exit 2
fi
shift $(($# > 0 ? 1 : 0))
for t in "$@"; do
  if [[ ! -d fuzz/corpus/$t ]]; then
    echo "fuzz: no target '$t' (the targets: $(ls fuzz/corpus | paste -sd' '))" >&2
    exit 2
  fi
done
build=${QX_FUZZ_BUILD:-build-fuzz}
exec </dev/null

# Limits per input, from the time of an empty input, and of memory (per target).
slow_factor=2000 slow_floor=2
hang_factor=5 hang_floor=20 hang_ceiling=60
rss_limit_mb=1024
empty_runs=100

work=$(mktemp -d)
running=()      # process ids of the targets and builds still running
interrupted=''  # the signal that stopped the run
# Whether process `pid` is still running as a child of this script (a process id that
# ended may since have been given to another process).
ours() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }  # then the state and the parent's id
  [[ ${stat#* } == "$$ "* ]]
}
stop_all() {
  local pid left=()
  for pid in "${running[@]}"; do
    ours "$pid" && kill -TERM "$pid" 2>/dev/null && left+=("$pid")
  done
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    [[ ${#left[@]} -eq 0 ]] && break
    local still=()
    for pid in "${left[@]}"; do ours "$pid" && still+=("$pid"); done
    left=("${still[@]}")
    [[ ${#left[@]} -gt 0 ]] && sleep 0.5
  done
  for pid in "${left[@]}"; do ours "$pid" && kill -KILL "$pid" 2>/dev/null; done
  for pid in "${running[@]}"; do wait "$pid" 2>/dev/null; done
  running=()
}
trap 'stop_all; rm -rf "$work"' EXIT
trap 'interrupted=${interrupted:-INT}' INT
trap 'interrupted=${interrupted:-TERM}' TERM
interrupted_status() { [[ $interrupted == INT ]] && echo 130 || echo 143; }

# Waits for `pid` while a signal can still stop the run; its exit status is in $waited.
wait_for() {
  local pid=$1
  running+=("$pid")
  while ours "$pid" && [[ -z $interrupted ]]; do
    sleep 0.2 &
    wait $! 2>/dev/null
  done
  [[ -n $interrupted ]] && return 1
  wait "$pid"
  waited=$?
  running=()
}

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DQX_WERROR=ON >"$work/cmake.log" 2>&1 &
if ! wait_for $! || [[ $waited -ne 0 ]]; then
  [[ -n $interrupted ]] && exit "$(interrupted_status)"
  cat "$work/cmake.log" >&2
  exit 2
fi
# Ninja itself, not through cmake --build: stopped, it stops the compilers it started.
ninja -C "$build" -j "$(nproc)" &
if ! wait_for $! || [[ $waited -ne 0 ]]; then
  [[ -n $interrupted ]] && exit "$(interrupted_status)"
  echo "fuzz: the build failed" >&2
  exit 2
fi

findings=$PWD/$build/findings
logs=$PWD/$build/fuzz-logs
mkdir -p "$findings" "$logs" "$work/empty" "$work/tmp"
: >"$work/empty/input"
# The targets' scratch folders go where the run's own files are, and go with them.
export TMPDIR=$work/tmp

targets=()
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  for corpus in fuzz/corpus/*/; do targets+=("$(basename "$corpus")"); done
fi

# The time of an empty input, in milliseconds: every target at once, as they then run.
declare -A pid_of slow_limit hang_limit
for t in "${targets[@]}"; do
  "$build/fuzz_$t" -runs=$empty_runs -artifact_prefix="$work/empty/$t-" "$work/empty/input" \
    "$work/empty/input" "$work/empty/input" >"$work/$t.empty.log" 2>&1 &
  pid_of[$t]=$!
  running+=("$!")
done
for t in "${targets[@]}"; do
  while ours "${pid_of[$t]}" && [[ -z $interrupted ]]; do
    sleep 0.2 &
    wait $! 2>/dev/null
  done
done
if [[ -n $interrupted ]]; then
  stop_all
  exit "$(interrupted_status)"
fi
running=()
printf 'fuzz: %d target%s for %d s, at once; the limits per input come from an empty input\n' \
  "${#targets[@]}" "$( ((${#targets[@]} == 1)) || echo s)" "$seconds"
for t in "${targets[@]}"; do
  ms=$(sed -n "s/^Executed .* in \([0-9]*\) ms$/\1/p" "$work/$t.empty.log" | sort -n | head -1)
  read -r per_input slow hang < <(awk -v total="${ms:-0}" -v runs=$empty_runs \
    -v sf=$slow_factor -v s0=$slow_floor -v hf=$hang_factor -v h0=$hang_floor \
    -v h1=$hang_ceiling 'BEGIN {
      t = total / runs / 1000; s = int(sf * t) + 1; if (s < s0) s = s0
      h = hf * s; if (h < h0) h = h0; if (h > h1) h = h1; if (s > h) s = h
      printf "%.3f %d %d\n", t * 1000, s, h }')
  slow_limit[$t]=$slow
  hang_limit[$t]=$hang
  if [[ -z $ms ]]; then per_input='?'; fi
  printf '%-18s an empty input takes %s ms: slow from %d s, a hang from %d s\n' \
    "$t" "$per_input" "$slow" "$hang"
done

start=$(date +%s)
deadline=$seconds  # every target should have ended by then, and a last input run out
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp -r "fuzz/corpus/$t/." "$work/$t/"
  "$build/fuzz_$t" "$work/$t" -max_total_time="$seconds" -timeout="${hang_limit[$t]}" \
    -report_slow_units="${slow_limit[$t]}" -rss_limit_mb=$rss_limit_mb -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" >"$logs/$t.log" 2>&1 &
  pid_of[$t]=$!
  running+=("$!")
  ((seconds + hang_limit[$t] > deadline)) && deadline=$((seconds + hang_limit[$t]))
done
deadline=$((start + deadline + 60))

# What a target's log shows: one line.
# The first frame of the report in this project's code, as "file:line".
place_of() {
  grep -oE '^ *#[0-9]+ 0x[0-9a-f]+ in .* /[^ ]+:[0-9]+' "$1" |
    grep -vE 'compiler-rt|libfuzzer|/fuzz/harness\.cc|/usr/' | head -1 |
    sed -E "s|.* ($PWD/)?([^ ]+:[0-9]+)$|\2|"
}
artifact_of() {
  local prefix=$1
  grep -o "Test unit written to .*" "$2" | grep -- "$prefix" | tail -1 |
    sed "s|Test unit written to ||; s|^$PWD/||"
}
report() {
  local t=$1 status=$2 log=$3 how=$4
  local file what place
  if grep -q 'ERROR: libFuzzer: timeout after' "$log"; then
    file=$(artifact_of timeout- "$log")
    what=$(sed -n 's/.*ERROR: libFuzzer: timeout after \([0-9]*\) seconds.*/\1/p' "$log" | head -1)
    printf '%-18s HANG     an input ran %s s (a hang from %d s): %s\n' "$t" "$what" \
      "${hang_limit[$t]}" "${file:-no input kept}"
  elif grep -q 'ERROR: libFuzzer: out-of-memory' "$log"; then
    file=$(artifact_of oom- "$log")
    what=$(grep -oE 'out-of-memory \((used: [0-9]+|malloc\([0-9]+)' "$log" | head -1 |
      sed -E 's/.*used: ([0-9]+)/\1 MB used/; s/.*malloc\(([0-9]+)/an allocation of \1 bytes/')
    printf '%-18s MEMORY   %s, the limit is %d MB: %s\n' "$t" "$what" $rss_limit_mb \
      "${file:-no input kept}"
  elif grep -q 'ERROR: LeakSanitizer' "$log"; then
    file=$(artifact_of leak- "$log")
    place=$(place_of "$log")
    printf '%-18s LEAK     memory allocated at %s never freed: %s\n' "$t" "${place:-?}" \
      "${file:-no input kept}"
  elif grep -q ': runtime error: ' "$log"; then
    file=$(artifact_of crash- "$log")
    what=$(grep -m1 ': runtime error: ' "$log")
    place=${what%%: runtime error: *}
    printf '%-18s CRASH    undefined behaviour (%s) at %s: %s\n' "$t" \
      "$(echo "${what#*: runtime error: }" | cut -c1-80)" "${place#"$PWD/"}" \
      "${file:-no input kept}"
  elif grep -qE 'ERROR: (AddressSanitizer|libFuzzer: deadly signal)' "$log"; then
    file=$(artifact_of crash- "$log")
    what=$(grep -oE 'ERROR: AddressSanitizer: [a-z-]+|deadly signal' "$log" | head -1 |
      sed -E 's/^ERROR: AddressSanitizer: //')
    place=$(place_of "$log")
    printf '%-18s CRASH    %s at %s: %s\n' "$t" "$what" "${place:-?}" "${file:-no input kept}"
  elif grep -q '^Slowest unit:' "$log"; then
    file=$(artifact_of slow-unit- "$log")
    what=$(sed -n 's/^Slowest unit: \([0-9]*\) s:.*/\1/p' "$log" | tail -1)
    printf '%-18s SLOW     an input took %s s (slow from %d s): %s\n' "$t" "$what" \
      "${slow_limit[$t]}" "${file:-no input kept}"
  elif [[ $how == stuck ]]; then
    printf '%-18s STUCK    still running a minute after its time and its last input were up;' "$t"
    printf ' stopped (%s)\n' "${log#"$PWD/"}"
  elif [[ $how == stopped ]] || grep -q 'libFuzzer: run interrupted' "$log"; then
    printf '%-18s stopped  interrupted after %s runs\n' "$t" \
      "$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | grep . || echo 0)"
    return 0
  elif [[ $status -ne 0 ]]; then
    printf '%-18s FAILED   exit status %d: %s (%s)\n' "$t" "$status" \
      "$(grep -v '^\s*$' "$log" | tail -1 | cut -c1-100)" "${log#"$PWD/"}"
  else
    local runs speed cov corp rss
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    corp=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-18s ok       runs %-9s exec/s %-6s cov %-6s corpus %-12s peak %s MB\n' \
      "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${corp:-?}" "${rss:-?}"
    return 0
  fi
  return 1
}

# A line per target as it ends; past the deadline the ones left are stopped.
found=0
left=("${targets[@]}")
while [[ ${#left[@]} -gt 0 ]]; do
  if [[ -n $interrupted ]] || (($(date +%s) > deadline)); then
    how=stopped
    [[ -z $interrupted ]] && how=stuck
    stop_all
    for t in "${left[@]}"; do report "$t" 1 "$logs/$t.log" $how || found=1; done
    left=()
    break
  fi
  still=()
  for t in "${left[@]}"; do
    if ours "${pid_of[$t]}"; then
      still+=("$t")
      continue
    fi
    wait "${pid_of[$t]}"
    report "$t" $? "$logs/$t.log" ended || found=1
  done
  left=("${still[@]}")
  if [[ ${#left[@]} -gt 0 ]]; then
    sleep 0.5 &
    wait $! 2>/dev/null
  fi
done
running=()
if [[ -n $interrupted && $found -eq 0 ]]; then exit "$(interrupted_status)"; fi
exit $found
