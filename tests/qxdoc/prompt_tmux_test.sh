#!/bin/sh
# qxdoc on a terminal: with no outline named it asks at "Filename: ", the status line
# alone on the terminal; Alt+H there reports on the help file in a line of its own, and
# the name typed afterwards is opened.
# Usage: prompt_tmux_test.sh QXDOC QXHELP TOPICS_SOURCE WORKDIR
set -u
qxdoc=$(realpath "$1") qxhelp=$(realpath "$2") topics=$(realpath "$3") work=$4
command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is not installed"; exit 77; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
socket=
tm() { tmux -u -L "$socket" "$@"; }
trap 'tm kill-server >/dev/null 2>&1' EXIT

# wait_for TEXT: polls the screen for TEXT for up to 10 seconds.
wait_for() {
  i=0
  while ! tm capture-pane -p -t qx 2>/dev/null | grep -qF -- "$1"; do
    i=$((i + 1))
    if [ "$i" -gt 400 ]; then
      fail "timed out waiting for '$1'; the screen:"
      tm capture-pane -p -t qx
      return 1
    fi
    sleep 0.025
  done
}

# run_qxdoc DIR: starts qxdoc without an argument in DIR, in an 80 x 25 window of a
# tmux server of its own, standard output to a file (standard input and error stay the
# terminal, where a person answers).
run_qxdoc() {
  [ -z "$socket" ] || tm kill-server >/dev/null 2>&1
  socket="qxdoc-test-$$-$(basename "$1")"
  tm -f /dev/null new-session -d -s qx -x 80 -y 25 -c "$1" \
    "env -u QXDIR -u QXKEY '$qxdoc' >out.txt; echo \$? >status; sleep 60"
  wait_for "Filename:"
}

wait_status() {
  i=0
  while [ ! -s "$1/status" ] && [ "$i" -lt 400 ]; do
    i=$((i + 1))
    sleep 0.025
  done
  cat "$1/status" 2>/dev/null
}

rm -rf "$work"
mkdir -p "$work/with_help" "$work/without_help"

# With a help file: "Help not available", then the typed outline is processed.
dir=$work/with_help
setsid -w "$qxhelp" compile "$topics" -o "$dir/QX.HLP" || exit 1
printf '.Keys\n21\n' >"$dir/topics.txt"
run_qxdoc "$dir"
[ "$(tm capture-pane -p -t qx | grep -v '^ *$')" = "Filename:" ] ||
  fail "not the status line alone: $(tm capture-pane -p -t qx)"
tm send-keys -t qx M-h
wait_for "qxdoc: Help not available"
wait_for "Filename:"  # the status line comes back below the message
tm send-keys -t qx -l topics.txt
tm send-keys -t qx Enter
[ "$(wait_status "$dir")" = 0 ] || fail "with help: exit status $(cat "$dir/status")"
printf 'Keys\r\n21: Mark start (F1)\r\n\r\n' | cmp -s - "$dir/out.txt" ||
  fail "with help: output $(od -c "$dir/out.txt")"

# Without one: "Help file not available" at the prompt, "Help unavailable" after Esc.
dir=$work/without_help
run_qxdoc "$dir"
tm send-keys -t qx M-h
wait_for "qxdoc: Help file not available"
wait_for "Filename:"
tm send-keys -t qx Escape
wait_for "qxdoc: Help unavailable"
[ "$(wait_status "$dir")" = 1 ] || fail "without help: exit status $(cat "$dir/status")"
[ ! -s "$dir/out.txt" ] || fail "without help: output written"

# --batch on a terminal: headless, so no prompt; the reason goes to standard error.
dir=$work/batch
mkdir -p "$dir"
tm kill-server >/dev/null 2>&1
socket="qxdoc-test-$$-batch"
tm -f /dev/null new-session -d -s qx -x 80 -y 25 -c "$dir" \
  "env -u QXDIR -u QXKEY '$qxdoc' --batch >out.txt 2>err.txt; echo \$? >status; sleep 60"
[ "$(wait_status "$dir")" = 1 ] || fail "--batch: exit status $(cat "$dir/status" 2>/dev/null)"
grep -qx "qxdoc: no outline file named" "$dir/err.txt" || fail "--batch: $(cat "$dir/err.txt")"
tm capture-pane -p -t qx | grep -qF "Filename:" && fail "--batch: the prompt was shown"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
