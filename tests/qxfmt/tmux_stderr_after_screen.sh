#!/usr/bin/env bash
# What goes to standard error while the screen is drawn shows below the restored screen
# at the end, not pushed into the scrollback by it: standard output that cannot be
# written (a full disk) gives its reason right above the shell's next line.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\nhello\n' > "$TMUX_TMP/doc.txt"
tmux_run "env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' doc.txt > /dev/full; echo status \$?"
tmux_wait_for "status 3" || exit 1
n=$(tmux_capture | grep -anx "status 3" | tail -1 | cut -d: -f1)  # from 1
[[ $(tmux_line $((n - 2))) == "qxfmt: cannot write: standard output: No space left on device" ]] ||
  fail "the reason is not below the screen: $(tmux_capture)"
[[ $(tmux_line $((n - 3))) == "Formats a document for the printer on standard output" ]] ||
  fail "the status row is not kept above the reason: $(tmux_capture)"

((failures == 0)) || exit 1
echo ok
