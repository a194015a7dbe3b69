#!/usr/bin/env bash
# qxdoc writing to the terminal itself converts its code page 437 text to the
# terminal's character set (UTF-8 in the test's tmux), so a title "Übersicht" and the
# key name "αY" show as such; --encoding=cp437 keeps the bytes.
# Usage: tmux_terminal_encoding.sh QXDOC QXHELP
set -euo pipefail
qxdoc=$(realpath "$1")
qxhelp=$(realpath "$2")
. "$(dirname "$0")/../tools/tmux.sh"
fail() {
  echo "FAIL: $*" >&2
  tmux_capture >&2 || true
  exit 1
}
tmux_require
tmux_start
[[ $(tmux_cmd show-environment -t qx LC_ALL 2>/dev/null) == LC_ALL=C.UTF-8 ]] || {
  echo "SKIP: no UTF-8 locale"
  exit 77
}

printf '@topic 0 \xc3\x9cbersicht \xce\xb1Y \xe2\x94\x80\nText.\n' >"$TMUX_TMP/topics.src"
"$qxhelp" compile "$TMUX_TMP/topics.src" -o "$TMUX_TMP/QX.HLP"
printf '0\n' >"$TMUX_TMP/outline"
run="env -u QXFNT -u QXDIR -u QXKEY '$qxdoc'"

# Each command ends with a word of its own: the screen of the one before may still show
# its own until the clear has run.
tmux_run "clear; $run outline; echo shown \$?"
tmux_wait_for "shown 0" || fail "qxdoc did not end"
tmux_screen_has "0: Übersicht αY ─" || fail "the title is not shown as written"

tmux_run "clear; $run --encoding=cp437 outline | od -An -tx1 | head -1; echo piped \$?"
tmux_wait_for "piped 0" || fail "qxdoc did not end"
tmux_screen_has "30 3a 20 9a 62 65 72 73" || fail "a pipe does not get code page 437"
