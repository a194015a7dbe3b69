#!/usr/bin/env bash
# A run stopped at its prompt and continued: whatever the terminal showed meanwhile, the
# whole screen is drawn again, the cursor is back at the prompt and keys are read as
# before (raw mode). Stopped by SIGTSTP, the run first gives the terminal back.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\n.ti\nHello\n' > "$TMUX_TMP/memo.txt"
# A run in a script, as a shell's job is: the program's process id in NAME.pid, its exit
# status in NAME.status.
cat > "$TMUX_TMP/start.sh" <<EOF
(echo \$BASHPID > "\$1.pid"; exec env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' > "\$1.prn")
echo \$? > "\$1.status"
EOF
tty=$(tmux_cmd display-message -p -t qx '#{pane_tty}')

state() { awk '{print $3}' "/proc/$pid/stat" 2>/dev/null; }
is_stopped() { [[ $(state) == T ]]; }
screen_is() { [[ $(tmux_capture) == "$1" ]]; }
# Keys are read one at a time, unechoed.
in_key_mode() { stty -a < "$tty" | grep -qw -- -icanon && stty -a < "$tty" | grep -qw -- -echo; }

# Starts a run at its prompt; sets pid, and screen and cursor as they are at the prompt.
start() {
  name=$1
  tmux_run "bash start.sh $name"
  tmux_wait_line 24 "Filename:"
  tmux_wait_cursor "10 24"
  tmux_poll test -s "$TMUX_TMP/$name.pid"
  pid=$(cat "$TMUX_TMP/$name.pid")
  screen=$(tmux_capture)
}

# After the continue: the screen as it was, the cursor at the prompt, keys in raw mode,
# and a name typed at the prompt is taken and the document formatted.
check_back() {
  tmux_poll screen_is "$screen" ||
    fail "$name: the screen is not drawn again; it shows:"$'\n'"$(tmux_capture)"
  tmux_wait_cursor "10 24" || fail "$name: the cursor is not back at the prompt"
  in_key_mode || fail "$name: the terminal is not back in raw mode: $(stty -a < "$tty" | grep -o '.icanon\|.echo ')"
  tmux_type memo.txt
  tmux_send Enter
  if tmux_poll test -s "$TMUX_TMP/$name.status"; then
    [[ $(cat "$TMUX_TMP/$name.status") == 0 ]] || fail "$name: exit status $(cat "$TMUX_TMP/$name.status")"
    grep -q Hello "$TMUX_TMP/$name.prn" || fail "$name: the document was not formatted"
  else
    fail "$name: the run did not finish after the typed name"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  tmux_wait_shell
}

# SIGSTOP and SIGCONT from outside, the shell without job control (the program stays
# in the foreground); while stopped, the screen is cleared and written over.
tmux_run "set +m"
start outside
kill -STOP "$pid"
tmux_poll is_stopped || fail "outside: not stopped"
printf '\033[H\033[2J\033[7mstale\033[m\r\n' > "$tty"
tmux_wait_line 0 stale
kill -CONT "$pid"
check_back

# SIGTSTP where the system drops the stop (the shell's own process group, which no
# shell continues): the terminal given back for the stop is taken again at once.
start dropped
kill -TSTP "$pid"
sleep 0.5
[[ $(state) != T ]] || { fail "dropped: stopped"; kill -CONT "$pid"; }
check_back

# SIGTSTP under a shell with job control, then `fg`: the terminal is given back before
# the stop (normal colours, the cursor on a fresh line below the screen), and taken
# again on the way back to the foreground.
tmux_run "set -m"
start job
tmux_record
# The job's whole process group, as Ctrl+Z would where it is not a key of the program.
kill -TSTP -- "-$(awk '{print $5}' "/proc/$pid/stat")"
tmux_poll is_stopped || fail "job: not stopped"
tmux_wait_shell
tmux_sent_has $'\033[25;1H\r\n' || fail "job: the terminal was not given back before the stop"
tmux_run fg
check_back

((failures == 0)) || exit 1
echo ok
