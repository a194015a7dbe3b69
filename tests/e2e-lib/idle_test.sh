#!/bin/bash
# A program waiting at the prompt sleeps until a key comes: over two seconds of waiting
# it is woken no more than a handful of times (its context switches, counted by the
# kernel). A key then still comes through at once.
# Usage: idle_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1

tmux_run "sh -c 'echo \$\$ > pid; exec \"$program\"' > out.txt"
tmux_wait_status "Filename:" 10 || exit 1
pid=$(cat "$TMUX_TMP/pid")

# Voluntary and involuntary context switches of the process so far.
switches() {
  awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status"
}
sleep 0.5  # the wait has begun
before=$(switches)
sleep 2
after=$(switches)
woken=$((after - before))
echo "context switches while waiting 2 s: $woken"
((woken <= 6)) || fail "woken $woken times in 2 s of waiting for a key"

tmux_type "ab"
tmux_wait_status "Filename: ab" 12 || fail "keys after the wait"
tmux_send Enter
tmux_wait_shell || fail "the program did not end"
[[ "$(tr -d '\r' <"$TMUX_TMP/out.txt")" == "2 [ab] 6162" ]] || fail "printed $(cat "$TMUX_TMP/out.txt")"

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "idle: all cases passed"
