#!/usr/bin/env bash
# An unknown command, standard output to a file: the message is a line on standard
# error, the status line below it shows the command while the run waits for a key;
# after the key the run goes on with the next line and finishes. The terminal then
# holds the shell's lines and the message, nothing else.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\n.ti\n.xyz\nafter\n' > "$TMUX_TMP/doc.txt"
ln -s "$qxfmt" "$TMUX_TMP/qxfmt"  # a command line short enough not to wrap
tmux_run "unset QXFNT QXDIR QXKEY; clear"
tmux_wait_shell
tmux_cmd clear-history -t qx
command="./qxfmt doc.txt > out.prn; echo \$? > status"
tmux_run "$command"
tmux_wait_status "Unrecognized command: .xyz" 26
sleep 1
if [[ -f $TMUX_TMP/status ]]; then
  echo "the program did not wait for a key"
  exit 1
fi
tmux_send Space
tmux_wait_shell
held=$(tmux_held)
expected="${TMUX_PROMPT}$command
qxfmt: doc.txt:4: Unrecognized command: .xyz
${TMUX_PROMPT% }"
[[ $held == "$expected" ]] || { printf 'the terminal holds:\n%s\n' "$held"; exit 1; }
grep -q after "$TMUX_TMP/out.prn" || { echo "the line after the command was not formatted"; exit 1; }
[[ $(cat "$TMUX_TMP/status") == 0 ]] || { echo "exit status $(cat "$TMUX_TMP/status")"; exit 1; }
echo ok
