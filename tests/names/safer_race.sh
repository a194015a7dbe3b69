#!/usr/bin/env bash
# --safer against a folder that changes while the document is read: a helper keeps
# turning the names the document gives into symbolic links that lead out of the folder
# and back, while qxfmt --safer opens them again and again (.req, .include and .file).
# No byte of the file outside may reach the output, and nothing outside may be created
# or changed. The runs go on for a few seconds.
#   safer_race.sh QXFMT RACE_SWAPPER
set -euo pipefail
qxfmt=$1
swapper=$2
seconds=${RACE_SECONDS:-4}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qx-race.XXXXXX")
swapper_pid=
cleanup() {
  if [[ -n $swapper_pid ]]; then kill "$swapper_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$scratch/outside" "$scratch/docs"
printf 'OUTSIDE-SECRET\n' >"$scratch/outside/secret.txt"
cd "$scratch/docs"
printf 'inside text\n' >racy.txt.master
printf 'inside source\n' >racy.src.master
printf 'old contents\n' >racy.toc.master
cp racy.txt.master racy.txt
cp racy.src.master racy.src
cp racy.toc.master racy.toc
{
  printf '.hl 1 Start\n'
  for ((i = 0; i < 50; i++)); do
    printf '.include racy.txt\n.include racy.txt\n.include racy.txt\n.req racy.src\n'
    printf '.include racy.txt\n.file racy.toc\n'
  done
} >doc.txt
outside_before=$(cd "$scratch/outside" && ls -la --time-style=full-iso && cat ./*)

# The swapper runs until it is stopped right after the runs. It is measured, not
# trusted to keep up: a loaded machine may give it little time, and the runs show
# nothing unless names were swapped while they went on.
"$swapper" "$scratch/docs/swaps.count" ../outside/secret.txt racy.txt racy.src racy.toc &
swapper_pid=$!
swaps() { cat "$scratch/docs/swaps.count" 2>/dev/null || echo 0; }
for ((i = 0; i < 600; i++)); do
  [[ ! -s $scratch/docs/swaps.count ]] || break
  kill -0 "$swapper_pid" 2>/dev/null || fail "the helper that swaps the names failed at once"
  sleep 0.05
done
[[ -s $scratch/docs/swaps.count ]] || fail "the helper that swaps the names never made a round"
swaps_before=$(swaps)
runs=0
refused=0
start=$SECONDS
while ((SECONDS - start < seconds)); do
  timeout 20 "$qxfmt" --safer --batch doc.txt >out 2>err </dev/null || {
    status=$?
    ((status != 124)) || fail "qxfmt did not end"
  }
  runs=$((runs + 1))
  if grep -qa 'OUTSIDE-SECRET' out; then
    fail "run $runs: the file outside the folder reached the output"
  fi
  outside_now=$(cd "$scratch/outside" && ls -la --time-style=full-iso && cat ./*)
  [[ $outside_now == "$outside_before" ]] ||
    fail "run $runs: the folder outside was changed: $outside_now"
  if grep -q 'Refused by --safer' err; then refused=$((refused + 1)); fi
done
kill -TERM "$swapper_pid" 2>/dev/null || true
swapper_status=0
wait "$swapper_pid" 2>/dev/null || swapper_status=$?
swapper_pid=
((swapper_status == 0)) || fail "the helper that swaps the names failed (status $swapper_status)"
swapped=$(($(swaps) - swaps_before))
((runs > 0)) || fail "qxfmt never ran"
((swapped > 0)) || fail "no name was swapped while the runs went on"
echo "ok: $runs runs, $refused with refusals, $swapped swaps while they ran"
