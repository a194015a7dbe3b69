#!/usr/bin/env bash
# No argument: qxfmt asks for the document at "Filename: " on the status line; a
# relative name typed in lower case is completed to a full path, opened and formatted,
# and the status line is gone at the end.
# "qxfmt -" at the terminal reads the document as a shell reads lines: echoed, ended by
# Ctrl-D.
set -euo pipefail
qxfmt=$1
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\n.ti\nHello\n' > "$TMUX_TMP/memo.txt"
tmux_run "env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' > out.prn; echo \$? > status"
tmux_wait_status "Filename:" 10
tmux_type memo.txt
tmux_send Enter
tmux_wait_shell
! tmux_screen_has "Filename:" || fail "the status line is left: $(tmux_capture)"

# One page of 6 lines: the text line, 6 - 0 - 1 - 1 = 4 line ends, the footer line.
expected=$(printf 'Hello\r\n\r\n\r\n\r\n\r\n%31s1\r\n\f\r\n' '' | od -c)
actual=$(od -c < "$TMUX_TMP/out.prn")
if [[ $expected != "$actual" ]]; then
  printf 'output differs: expected\n%s\ngot\n%s\n' "$expected" "$actual"
  exit 1
fi
[[ $(cat "$TMUX_TMP/status") == 0 ]] || { echo "exit status $(cat "$TMUX_TMP/status")"; exit 1; }

tmux_run "clear; env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' - > typed.prn; echo \$? > typed.status"
sleep 0.5
tmux_type "Typed at the terminal"
tmux_send Enter
tmux_wait_for "Typed at the terminal" || fail "the line typed is not echoed"
tmux_send C-d
tmux_poll test -s "$TMUX_TMP/typed.status" || { echo "Ctrl-D did not end the document"; exit 1; }
[[ $(cat "$TMUX_TMP/typed.status") == 0 ]] || { echo "typed: exit status $(cat "$TMUX_TMP/typed.status")"; exit 1; }
grep -q "^Typed at the terminal" "$TMUX_TMP/typed.prn" || { echo "typed: $(od -c "$TMUX_TMP/typed.prn" | head)"; exit 1; }
((${failures:-0} == 0)) || exit 1
echo ok
