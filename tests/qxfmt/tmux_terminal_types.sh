#!/usr/bin/env bash
# The screen follows the terminal's own description (TERM): with TERM unset, dumb,
# unknown or without cursor addressing the run is headless; a terminal without
# colours shows the message in reverse video; the normal text (attribute 7) is in the
# terminal's default colours.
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
  ! tmux_screen_has "Quillex Formatter" || fail "TERM $name: the screen was drawn"
done

# A terminal without colours (vt100): the help key's message (red on blue where there
# are colours) stands out in reverse video.
tmux_run "clear; $run TERM=vt100 '$qxfmt' > vt100.prn; echo \$? > vt100.status"
tmux_wait_line 24 "Filename:" || fail "vt100: no prompt"
# (shown for the length of a pause only: looked for in the bytes sent)
tmux_record
tmux_send M-h
if tmux_wait_sent "Help file not available"; then
  tmux_sent_has $'\e[7mHelp file not available' && ! tmux_sent_has $'\e[31m' &&
    ! tmux_sent_has $'\e[44m' ||
    fail "vt100: message not in reverse video alone: $(grep -ao '.\{0,24\}Help file not available' "$TMUX_TMP/sent" | cat -v)"
else
  fail "vt100: no message"
fi
tmux_wait_line 24 "Filename:" || fail "vt100: the prompt did not come back"
tmux_type doc.txt
tmux_send Enter
tmux_wait_line 24 "Unrecognized command: .xyz" || fail "vt100: no message for .xyz"
tmux_send Space
tmux_poll test -s "$TMUX_TMP/vt100.status" || fail "vt100: the run did not end"

# The terminal of the tests (screen): the banner, attribute 7, sets no colour.
tmux_run "clear; $run '$qxfmt' doc.txt > screen.prn; echo \$? > screen.status"
tmux_wait_line_e 24 "Unrecognized command: .xyz" || fail "screen: no message"
tmux_line_e_is 23 "Quillex Formatter 2.5" || fail "screen: no banner"
[[ $TMUX_LINE_E == "Quillex Formatter 2.5" ]] ||
  fail "screen: the banner is not in the default colours: $(printf '%q' "$TMUX_LINE_E")"
tmux_send Space
tmux_poll test -s "$TMUX_TMP/screen.status" || fail "screen: the run did not end"
cmp -s "$TMUX_TMP/vt100.prn" "$TMUX_TMP/screen.prn" || fail "the output depends on the terminal"

((failures == 0)) || exit 1
echo ok
