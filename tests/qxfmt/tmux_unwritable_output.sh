#!/usr/bin/env bash
# Standard output that cannot be written (a full disk) at a terminal: the reason is a
# line right below the command, above the shell's next line, with no status line left
# between them.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\nhello\n' > "$TMUX_TMP/doc.txt"
ln -s "$qxfmt" "$TMUX_TMP/qxfmt"  # a command line short enough not to wrap
tmux_run "unset QXFNT QXDIR QXKEY"
tmux_run "./qxfmt doc.txt > /dev/full; echo status \$?"
tmux_wait_for "status 3" || exit 1
n=$(tmux_capture | grep -anx "status 3" | tail -1 | cut -d: -f1)  # from 1
[[ $(tmux_line $((n - 2))) == "qxfmt: cannot write: standard output: No space left on device" ]] ||
  fail "the reason is not right above the shell's line: $(tmux_capture)"
[[ $(tmux_line $((n - 3))) == "${TMUX_PROMPT}./qxfmt doc.txt > /dev/full; echo status \$?" ]] ||
  fail "the reason is not right below the command: $(tmux_capture)"

((failures == 0)) || exit 1
echo ok
