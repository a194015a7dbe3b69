#!/usr/bin/env bash
# The status line follows the terminal's own description (TERM): with TERM unset,
# dumb, unknown or without cursor addressing the run is headless; a terminal without
# colours gets none; the normal text (attribute 7) is in the terminal's default colours.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\nbefore\n.xyz\nafter\n' > "$TMUX_TMP/doc.txt"
run="env -u QXFNT -u QXDIR -u QXKEY"

# TERM as the program gets it (env's arguments) | name
headless=("-u TERM|unset" "TERM=dumb|dumb" "TERM=no-such-terminal-qx|unknown")
for case in "${headless[@]}"; do
  IFS='|' read -r term name <<<"$case"
  tmux_run "clear; $run $term '$qxfmt' missing.txt > $name.prn 2> $name.err; echo \$? > $name.status"
  if ! tmux_poll test -s "$TMUX_TMP/$name.status"; then
    fail "TERM $name: not headless, still running"
    tmux_send Escape
    tmux_poll test -s "$TMUX_TMP/$name.status" || true
    continue
  fi
  [[ $(cat "$TMUX_TMP/$name.status") == 1 ]] || fail "TERM $name: status $(cat "$TMUX_TMP/$name.status")"
  [[ $(cat "$TMUX_TMP/$name.err") == "qxfmt: cannot open document: missing.txt: No such file or directory" ]] ||
    fail "TERM $name: standard error: $(cat "$TMUX_TMP/$name.err")"
  ! tmux_screen_has "Filename:" || fail "TERM $name: the prompt was shown"
done

# A terminal without colours (vt100): the prompt and the key wait are shown as on any
# other, and the status line sets no colour (the message attribute would stand out in
# reverse video there: see the terminal's own tests).
tmux_record
tmux_run "clear; $run TERM=vt100 '$qxfmt' > vt100.prn; echo \$? > vt100.status"
tmux_wait_status "Filename:" 10 || fail "vt100: no prompt"
tmux_type doc.txt
tmux_send Enter
tmux_wait_status "Unrecognized command: .xyz" 26 || fail "vt100: no key wait for .xyz"
tmux_send Space
tmux_poll test -s "$TMUX_TMP/vt100.status" || fail "vt100: the run did not end"
! grep -qaP '\e\[([0-9;]*;)?[34][0-9](;[0-9;]*)?m' "$TMUX_TMP/sent" || fail "vt100: a colour was set"

# The terminal of the tests (screen): the status line, attribute 7, sets no colour.
tmux_run "clear; $run '$qxfmt' doc.txt > screen.prn; echo \$? > screen.status"
tmux_wait_status "Unrecognized command: .xyz" 26 || fail "screen: no key wait"
line=$(tmux_capture -e -S "$(tmux_cursor_line)" -E "$(tmux_cursor_line)")
[[ $line == "Unrecognized command: .xyz" || $line == $'\e[39m\e[49mUnrecognized command: .xyz' ]] ||
  fail "screen: the status line is not in the default colours: $(printf '%q' "$line")"
tmux_send Space
tmux_poll test -s "$TMUX_TMP/screen.status" || fail "screen: the run did not end"
cmp -s "$TMUX_TMP/vt100.prn" "$TMUX_TMP/screen.prn" || fail "the output depends on the terminal"

((failures == 0)) || exit 1
echo ok
