#!/usr/bin/env bash
# An unknown command is shown on the bottom row and the run waits for a key; after the
# key it goes on with the next line and finishes.
set -euo pipefail
qxfmt=$1
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\n.ti\n.xyz\nafter\n' > "$TMUX_TMP/doc.txt"
tmux_run "env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' doc.txt > out.prn; echo \$? > status"
tmux_wait_line 24 "Unrecognized command: .xyz"
sleep 1
if [[ -f $TMUX_TMP/status ]]; then
  echo "the program did not wait for a key"
  exit 1
fi
tmux_send Space
tmux_wait_shell
tmux_wait_line 23 "Formatting complete"
grep -q after "$TMUX_TMP/out.prn" || { echo "the line after the command was not formatted"; exit 1; }
[[ $(cat "$TMUX_TMP/status") == 0 ]] || { echo "exit status $(cat "$TMUX_TMP/status")"; exit 1; }
echo ok
