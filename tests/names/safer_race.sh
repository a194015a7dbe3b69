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

# The swapper outlives the last run, however slow the machine (a run may take up to its
# 20-second limit); it is stopped right after the runs.
"$swapper" $((seconds + 60)) ../outside/secret.txt racy.txt racy.src racy.toc &
swapper_pid=$!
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
# The runs show nothing unless the names were swapped all along.
kill -0 "$swapper_pid" 2>/dev/null || fail "the helper that swaps the names stopped early"
kill "$swapper_pid" 2>/dev/null || true
wait "$swapper_pid" 2>/dev/null || true
swapper_pid=
((runs > 0)) || fail "qxfmt never ran"
echo "ok: $runs runs, $refused with refusals"
