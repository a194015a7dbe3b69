# Running qxfmt on a real terminal: a tmux window of 80 x 25 on a private server.
# Source it, then: tmux_start DIR COMMAND; tmux_wait_for TEXT; tmux_keys KEYS...;
# the trap set by tmux_start ends the server and removes DIR.

QX_TMUX_SOCKET="qxfmt-test-$$"
QX_TMUX_DIR=""

qx_tmux() { tmux -L "$QX_TMUX_SOCKET" -f /dev/null "$@"; }

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  qx_tmux capture-pane -p -t qx 2>/dev/null || true
  exit 1
}

tmux_stop() {
  qx_tmux kill-server 2>/dev/null || true
  [ -n "$QX_TMUX_DIR" ] && rm -rf "$QX_TMUX_DIR"
}

# Starts COMMAND in DIR in a fresh 80 x 25 window. When COMMAND ends, its exit status
# is left in DIR/status and the window stays, so its last screen can still be read.
tmux_start() {
  QX_TMUX_DIR=$1
  trap tmux_stop EXIT
  qx_tmux new-session -d -s qx -x 80 -y 25 -c "$1" \
    "$2; echo \$? > status.tmp; mv status.tmp status; sleep 600"
}

tmux_screen() { qx_tmux capture-pane -p -t qx; }
tmux_last_row() { qx_tmux capture-pane -p -t qx -S 24 -E 24; }

# Waits up to 10 seconds for TEXT to appear on the screen.
tmux_wait_for() {
  local i
  for ((i = 0; i < 100; i++)); do
    tmux_screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "'$1' never appeared"
}

# Waits up to 10 seconds for the program to end; its status is then in DIR/status.
tmux_wait_exit() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -f "$QX_TMUX_DIR/status" ] && return 0
    sleep 0.1
  done
  fail "the program did not end"
}

tmux_keys() { qx_tmux send-keys -t qx "$@"; }
