#!/usr/bin/env bash
# Standard output is the terminal itself: no screen is drawn over the pages; messages
# are lines on standard error in their place among them; a key wait shows the status
# row as the terminal's last line, and the prompt works there.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\nbefore\n.xyz\nafter\n' > "$TMUX_TMP/doc.txt"
run="env -u QXFNT -u QXDIR -u QXKEY '$qxfmt'"

# The lines of the screen that are not blank.
shown() {
  tmux_capture | grep -av '^ *$' || true
}

# The line (from 0) below the first one that is exactly a text.
line_after() {
  tmux_capture | grep -anxF -- "$1" | head -1 | cut -d: -f1
}

# An error in the document: its line, then the key wait on the line below.
tmux_run "clear; $run doc.txt; echo status \$?"
tmux_wait_for "qxfmt: doc.txt:4: Unrecognized command: .xyz" || fail "no message"
below=$(line_after "qxfmt: doc.txt:4: Unrecognized command: .xyz")
tmux_poll tmux_line_is "$below" "Unrecognized command: .xyz" || fail "no key wait on the last line"
tmux_wait_cursor "26 $below" || fail "the cursor is not after the message"
[[ $(shown) == $'before\nqxfmt: doc.txt:4: Unrecognized command: .xyz\nUnrecognized command: .xyz' ]] ||
  fail "while waiting for a key: $(shown)"
tmux_send Space
tmux_wait_for "status 0" || fail "the run did not end"
expected=$'before\nqxfmt: doc.txt:4: Unrecognized command: .xyz\nafter\n                               1\nstatus 0'
[[ $(shown | head -5) == "$expected" ]] || fail "the pages and the message are not as written: $(shown)"
! tmux_screen_has "Quillex Formatter" || fail "the screen was drawn"

# A document that cannot be opened: the reason, then the prompt on the line below.
tmux_run "clear; $run missing.txt; echo status \$?"
tmux_wait_for "qxfmt: cannot open document: missing.txt: No such file or directory" || fail "no reason"
below=$(line_after "qxfmt: cannot open document: missing.txt: No such file or directory")
tmux_poll tmux_line_is "$below" "Filename:" || fail "no prompt"
tmux_wait_cursor "10 $below" || fail "the cursor is not in the prompt"
tmux_type doc.txt
tmux_poll tmux_line_is "$below" "Filename: doc.txt" || fail "typed name not shown"
tmux_send Enter
tmux_wait_for "Unrecognized command: .xyz" || fail "the document typed was not formatted"
tmux_send Space
tmux_wait_for "status 0" || fail "the run after the prompt did not end"
[[ $(shown | head -3) == $'qxfmt: cannot open document: missing.txt: No such file or directory\nbefore\nqxfmt: doc.txt:4: Unrecognized command: .xyz' ]] ||
  fail "after the prompt: $(shown)"

# Letters beyond ASCII are shown in the terminal's character set (UTF-8 here); into a
# pipe the same run keeps the printer's bytes (code page 437).
printf '.ps 6\n.fm 0 0 0 0\nGr\xc3\xbc\xc3\x9fe aus K\xc3\xb6ln\n' > "$TMUX_TMP/letter.txt"
# A word of its own ends the runs: until the clear has run, the screen still shows the
# "status 0" of the run before.
tmux_run "clear; $run letter.txt; $run letter.txt | od -An -tx1 | tr -d ' \\n' > piped.hex; echo letters \$?"
tmux_wait_for "letters 0" || fail "the letter's runs did not end"
[[ $(shown | head -1) == "Grüße aus Köln" ]] || fail "not shown as written: $(shown | head -1)"
grep -q '477281e16520617573204b946c6e' "$TMUX_TMP/piped.hex" ||
  fail "into a pipe the bytes are not code page 437: $(cat "$TMUX_TMP/piped.hex")"

((failures == 0)) || exit 1
echo ok
