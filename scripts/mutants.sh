#!/usr/bin/env bash
# Plants the faults of scripts/mutants.txt one at a time in a scratch copy of the tree and
# runs the tests chosen for each: a test that fails (or hangs past the time limit) catches
# the mutant. Not part of the normal test run.
#
#   bash scripts/mutants.sh [-j N] [--keep-going] [--timeout SECONDS] [--scratch DIR]
#                           [--list FILE] [--no-baseline] [MUTANT...]
#
# MUTANT picks mutants by number (7, or a range 3-9) or by a piece of their label (the
# file name and the words on the fault); with none given, all run. Without --keep-going
# the run stops at the first mutant missed, stale or stillborn; with it, all run.
#   stale      the text to replace is not in the file exactly once: fix the list
#   stillborn  the mutant does not compile
# Neither counts. The last line is "caught N of M (P %)"; the exit status is 0 when at
# least 95 % are caught, 1 otherwise (2 for a wrong command line or a broken baseline).
#
# The tree it is run from is never written to: the files git knows of (tracked, and new
# ones not ignored) are copied into the scratch folder (by default under $TMPDIR, kept
# between runs so that its build stays incremental), which has its own build folder.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_tree=$(cd "$here/.." && pwd)
jobs=3
keep_going=0
timeout=300
baseline=1
list="$source_tree/scripts/mutants.txt"
scratch="${TMPDIR:-/tmp}/qx-mutants-$(printf %s "$source_tree" | md5sum | cut -c1-8)"
picks=()

usage() {
  sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --keep-going|-k) keep_going=1; shift ;;
    --timeout) timeout=$2; shift 2 ;;
    --scratch) scratch=$2; shift 2 ;;
    --list) list=$2; shift 2 ;;
    --no-baseline) baseline=0; shift ;;
    -h|--help) usage ;;
    -*) echo "mutants.sh: unknown option $1" >&2; usage ;;
    *) picks+=("$1"); shift ;;
  esac
done
case $jobs in ''|*[!0-9]*) echo "mutants.sh: -j wants a number" >&2; exit 2 ;; esac
list=$(cd "$(dirname "$list")" && pwd)/$(basename "$list")
helper=(python3 "$here/mutants.py")

# The mutants to run: number, file, tests, label (tab-separated).
mapfile -t all < <("${helper[@]}" list "$list") || exit 2
chosen=()
for line in "${all[@]}"; do
  IFS=$'\t' read -r n _ _ label <<<"$line"
  if [ ${#picks[@]} -eq 0 ]; then chosen+=("$line"); continue; fi
  for pick in "${picks[@]}"; do
    if [[ $pick =~ ^[0-9]+$ ]] && [ "$n" -eq "$pick" ]; then chosen+=("$line"); break; fi
    if [[ $pick =~ ^([0-9]+)-([0-9]+)$ ]] && [ "$n" -ge "${BASH_REMATCH[1]}" ] &&
       [ "$n" -le "${BASH_REMATCH[2]}" ]; then chosen+=("$line"); break; fi
    if [[ ! $pick =~ ^[0-9-]+$ ]] && [[ $label == *"$pick"* ]]; then chosen+=("$line"); break; fi
  done
done
if [ ${#chosen[@]} -eq 0 ]; then echo "mutants.sh: no mutant matches" >&2; exit 2; fi

mkdir -p "$scratch"
log="$scratch/mutants.log"
: >"$log"
echo "scratch tree $scratch (log: $log)"
"${helper[@]}" sync "$source_tree" "$scratch" || exit 2
build="$scratch/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$scratch" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_WERROR=ON \
    >>"$log" 2>&1 || { echo "mutants.sh: cannot configure the scratch build (see $log)" >&2; exit 2; }
fi

planted=""
restore() {
  if [ -n "$planted" ]; then "${helper[@]}" restore "$list" "$planted" "$source_tree" "$scratch"; fi
  planted=""
}
trap 'restore; exit 130' INT TERM
trap restore EXIT

build_tree() { cmake --build "$build" -j "$jobs" >>"$log" 2>&1; }

# A planted fault in the code that writes devices in place could make a test, run as
# root, replace one of the system's devices with a plain file. The tests use devices of
# their own where they can; this puts back any of the common ones that a mutant's tests
# replaced all the same, and says so.
declare -A device_numbers=([null]="1 3" [zero]="1 5" [full]="1 7" [random]="1 8" [urandom]="1 9")
check_devices() {
  local name
  for name in "${!device_numbers[@]}"; do
    [ -c "/dev/$name" ] && continue
    echo "mutants.sh: /dev/$name was replaced by mutant $1; putting it back" >&2
    if [ "$(id -u)" = 0 ]; then
      # shellcheck disable=SC2086
      rm -f "/dev/$name" && mknod -m 666 "/dev/$name" c ${device_numbers[$name]}
    fi
  done
}

# Runs the tests a regex names ('all' for every test); 0 when all pass.
run_tests() {
  local pick=() regex=$1
  [ "$regex" != all ] && pick=(-R "$regex")
  (cd "$build" && timeout --kill-after=10 "$timeout" \
     ctest -j "$jobs" --timeout "$timeout" --no-tests=error --stop-on-failure "${pick[@]}") \
    >>"$log" 2>&1
}

echo "building the scratch tree"
build_tree || { echo "mutants.sh: the unchanged tree does not build (see $log)" >&2; exit 2; }
if [ "$baseline" = 1 ]; then
  # Every chosen mutant's tests must pass on the unchanged tree, or each would count as caught.
  regexes=()
  for line in "${chosen[@]}"; do
    IFS=$'\t' read -r _ _ tests _ <<<"$line"
    regexes+=("$tests")
  done
  union=$(printf '%s\n' "${regexes[@]}" | sort -u | paste -sd'|')
  [[ "|$union|" == *"|all|"* ]] && union=all
  echo "baseline: the chosen tests on the unchanged tree"
  run_tests "$union" || { echo "mutants.sh: tests fail on the unchanged tree (see $log)" >&2; exit 2; }
fi

caught=0 counted=0 stale=0 stillborn=0
missed_list=()
printf '%-4s %-64s %-10s %s\n' "#" "mutant" "result" "seconds"
for line in "${chosen[@]}"; do
  IFS=$'\t' read -r n file tests label <<<"$line"
  start=$SECONDS
  echo "=== mutant $n: $label" >>"$log"
  "${helper[@]}" plant "$list" "$n" "$scratch"
  case $? in
    0) planted=$n
       if ! build_tree; then
         result=stillborn; stillborn=$((stillborn + 1))
       elif run_tests "$tests"; then
         result=MISSED; counted=$((counted + 1)); missed_list+=("$n")
       else
         result=caught; counted=$((counted + 1)); caught=$((caught + 1))
       fi
       check_devices "$n"
       restore ;;
    3) result=stale; stale=$((stale + 1)) ;;
    *) echo "mutants.sh: cannot plant mutant $n" >&2; exit 2 ;;
  esac
  printf '%-4s %-64.64s %-10s %s\n' "$n" "$label" "$result" "$((SECONDS - start))"
  if [ "$keep_going" = 0 ] && [ "$result" != caught ]; then
    echo "stopped at mutant $n ($result); --keep-going runs them all"
    break
  fi
done

[ "$stale" -gt 0 ] && echo "$stale stale (not counted)"
[ "$stillborn" -gt 0 ] && echo "$stillborn stillborn (not counted)"
[ ${#missed_list[@]} -gt 0 ] && echo "missed: ${missed_list[*]}"
if [ "$counted" -eq 0 ]; then
  echo "caught 0 of 0 (0 %)"
  exit 1
fi
percent=$(awk -v c="$caught" -v m="$counted" 'BEGIN { printf "%.1f", 100 * c / m }')
echo "caught $caught of $counted ($percent %)"
[ $((caught * 100)) -ge $((counted * 95)) ]
