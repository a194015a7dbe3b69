#!/usr/bin/env bash
# A run stopped at its prompt and continued: whatever the terminal showed meanwhile, the
# status line is shown again where the cursor is, with the cursor at the prompt, and
# keys are read as before (raw mode). Stopped by SIGTSTP, the run first gives the
# terminal back, the status line taken away.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\n.fm 0 0 0 0\n.ti\nHello\n' > "$TMUX_TMP/memo.txt"
# A run that the script becomes, so that a job is the program alone: its process id in
# NAME.pid.
cat > "$TMUX_TMP/start.sh" <<EOF
echo \$\$ > "\$1.pid"
exec env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' > "\$1.prn"
EOF
tty=$(tmux_cmd display-message -p -t qx '#{pane_tty}')

state() { awk '{print $3}' "/proc/$pid/stat" 2>/dev/null; }
is_stopped() { [[ $(state) == T ]]; }
# Keys are read one at a time, unechoed.
in_key_mode() { stty -a < "$tty" | grep -qw -- -icanon && stty -a < "$tty" | grep -qw -- -echo; }

# Starts a run at its prompt, its exit status to NAME.status when it ends (with a
# second argument, the status is left to be asked for later); sets pid.
start() {
  name=$1
  if [[ -n ${2:-} ]]; then
    tmux_run "bash start.sh $name"
  else
    tmux_run "bash start.sh $name; echo \$? > $name.status"
  fi
  tmux_wait_status "Filename:" 10
  tmux_poll test -s "$TMUX_TMP/$name.pid"
  pid=$(cat "$TMUX_TMP/$name.pid")
}

# After the continue: the status line where the cursor is, the cursor at the prompt,
# keys in raw mode, and a name typed at the prompt is taken and the document formatted.
check_back() {
  tmux_wait_status "Filename:" 10 ||
    fail "$name: the status line is not shown again; the terminal shows:"$'\n'"$(tmux_capture)"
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
# in the foreground); while stopped, the screen is cleared and written over. Nothing but
# the status line is drawn again.
tmux_run "set +m"
start outside
kill -STOP "$pid"
tmux_poll is_stopped || fail "outside: not stopped"
printf '\033[H\033[2J\033[7mstale\033[m\r\n' > "$tty"
tmux_wait_line 0 stale
kill -CONT "$pid"
tmux_wait_status "Filename:" 10 && [[ $(tmux_cursor_line) == 1 && $(tmux_line 0) == stale ]] ||
  fail "outside: not the status line alone below what was written: $(tmux_capture)"
check_back

# SIGTSTP where the system drops the stop (the shell's own process group, which no
# shell continues): the terminal given back for the stop is taken again at once.
start dropped
kill -TSTP "$pid"
sleep 0.5
[[ $(state) != T ]] || { fail "dropped: stopped"; kill -CONT "$pid"; }
check_back

# SIGTSTP under a shell with job control, then `fg`: the terminal is given back before
# the stop (the status line taken away), and taken again on the way back to the
# foreground.
tmux_run "set -m"
# (a shell with job control goes on with the rest of a command line once a job stops:
# the status is asked for after `fg`)
start job later
# The job's whole process group, as Ctrl+Z would where it is not a key of the program.
kill -TSTP -- "-$(awk '{print $5}' "/proc/$pid/stat")"
tmux_poll is_stopped || fail "job: not stopped"
tmux_wait_shell
! tmux_screen_has "Filename:" ||
  fail "job: the status line was not taken away before the stop: $(tmux_capture)"
tmux_run "fg; echo \$? > job.status"
check_back

((failures == 0)) || exit 1
echo ok
