#!/usr/bin/env bash
# A signal while the program waits on a real terminal: tmux_signal.sh PROGRAM WHEN SIGNAL
# WHEN is "prompt" (the "Filename: " prompt) or "key_wait" (the key wait after an error
# line); SIGNAL is INT, TERM, QUIT or USR1. The program ends by the signal, and the terminal gets
# back its mode (stty -g before and after are equal) and its colours. In the key wait a
# contents file is being written: its temporary is removed and the old one stays.
set -euo pipefail
program=$1
when=$2
signal=$3
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

args=
wait_text="Filename:"
if [[ $when == key_wait ]]; then
  printf '.file toc.txt\n.hl 1 One\n.xyz\nafter\n' >"$TMUX_TMP/doc.txt"
  printf 'old contents\r\n' >"$TMUX_TMP/toc.txt"
  args=doc.txt
  wait_text="Unrecognized command: .xyz"
fi

# The program runs in the foreground of a script (an interactive shell would drop the
# rest of its command line after a child's death by SIGINT); its process number is
# left in pid.
cat >"$TMUX_TMP/run.sh" <<RUN
stty -g > before
sh -c 'echo \$\$ > pid; exec env -u QXFNT -u QXDIR -u QXKEY "$program" $args' > out.prn
echo \$? > status
stty -g > after
echo END-OF-RUN
RUN
tmux_run "bash run.sh"
tmux_wait_for "$wait_text"
kill "-$signal" "$(cat "$TMUX_TMP/pid")"
tmux_wait_for END-OF-RUN

declare -A number=([INT]=2 [TERM]=15 [QUIT]=3 [USR1]=10)
[[ $(cat "$TMUX_TMP/status") == $((128 + ${number[$signal]})) ]] ||
  { echo "exit status $(cat "$TMUX_TMP/status"), expected death by SIG$signal"; exit 1; }
cmp -s "$TMUX_TMP/before" "$TMUX_TMP/after" ||
  { echo "terminal mode not restored: $(cat "$TMUX_TMP/before") / $(cat "$TMUX_TMP/after")"; exit 1; }
# The shell's own text after the run is in the terminal's default colours: the line,
# captured alone with its attributes, sets no colour.
row=$(tmux_capture | grep -an 'END-OF-RUN' | tail -1 | cut -d: -f1)
line=$(tmux_capture -e -S $((row - 1)) -E $((row - 1)))
if printf '%s' "$line" | grep -qaP '\e\[([0-9;]*;)?([34][0-8]|9[0-7]|10[0-7])[;m]'; then
  echo "colours not restored: $(printf '%q' "$line")"
  exit 1
fi
if [[ $when == key_wait ]]; then
  leftover=$(cd "$TMUX_TMP" && ls -A | grep '^\.toc\.txt\.' || true)
  [[ -z $leftover ]] || { echo "temporary left behind: $leftover"; exit 1; }
  [[ $(cat "$TMUX_TMP/toc.txt") == $'old contents\r' ]] || { echo "toc.txt was changed"; exit 1; }
fi
echo ok
