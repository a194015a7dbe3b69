# Bash functions for tests that drive a program in an 80 x 25 tmux window.
#
#   source tests/tools/tmux.sh
#   tmux_require                       # exit 77 (skipped) when tmux is not installed
#   tmux_start                         # a shell in a private tmux server; prompt "$TMUX_PROMPT"
#   tmux_run "cmd args > out"          # types a command line into that shell
#   tmux_wait_for "Filename: "         # polls the screen for a text (20 s by default)
#   tmux_wait_status "Filename:" 10    # waits for the cursor's line to be a text (and column)
#   tmux_send Left Home M-h            # keys by tmux's names; tmux_type for literal text
#   tmux_capture -e                    # the screen, with colours as escape sequences
#   tmux_held                          # the scrollback and the screen
#   tmux_wait_line_e 24 "text"         # waits for a line; text and colours from one capture
#   tmux_record; tmux_wait_sent "text" # the bytes sent to the terminal, for what shows briefly
#   tmux_stop                          # also run at exit
#
# Safe under set -euo pipefail. Each test gets its own server (tmux -L with a unique name) and its own scratch folder,
# $TMUX_TMP, so tests can run side by side; nothing is left behind.

TMUX_PROMPT='qx-prompt$ '
TMUX_TIMEOUT=${TMUX_TIMEOUT:-20}
TMUX_SOCKET=
TMUX_TMP=

tmux_require() {
  command -v tmux >/dev/null 2>&1 || {
    echo "SKIP: tmux is not installed"
    exit 77
  }
}

# tmux on the test's private server.
tmux_cmd() {
  tmux -u -L "$TMUX_SOCKET" "$@"
}

# Starts a private server with one 80 x 25 window running a plain bash whose prompt is
# $TMUX_PROMPT, in a fresh scratch folder, and waits for the prompt.
tmux_start() {
  unset TMUX
  TMUX_SOCKET="qx-test-$$-$RANDOM"
  TMUX_TMP=$(mktemp -d "${TMPDIR:-/tmp}/qx-tmux.XXXXXX")
  trap tmux_stop EXIT
  printf 'set -g status off\nset -g default-terminal screen\n' >"$TMUX_TMP/tmux.conf"
  local utf8=C.UTF-8 locales
  locales=$(locale -a 2>/dev/null || true)
  [[ ${locales,,} =~ (^|$'\n')c\.utf-?8($|$'\n') ]] || utf8=
  (cd "$TMUX_TMP" &&
    tmux -u -L "$TMUX_SOCKET" -f "$TMUX_TMP/tmux.conf" new-session -d -s qx -x 80 -y 25 \
      ${utf8:+-e LC_ALL=$utf8} -e HISTFILE=/dev/null \
      "PS1='$TMUX_PROMPT' exec bash --norc --noprofile -i")
  tmux_wait_for "$TMUX_PROMPT"
}

tmux_stop() {
  if [[ -n $TMUX_SOCKET ]]; then
    tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1 || true
    TMUX_SOCKET=
  fi
  if [[ -n $TMUX_TMP ]]; then
    rm -rf "$TMUX_TMP"
    TMUX_TMP=
  fi
}

# Keys by tmux's key names (Enter, Left, BSpace, DC, M-h, C-c, F1 ...).
tmux_send() {
  tmux_cmd send-keys -t qx "$@"
}

# Literal text, typed one character after another.
tmux_type() {
  tmux_cmd send-keys -t qx -l "$1"
}

# Records every byte the window's programs send to the terminal from now on, in
# $TMUX_TMP/sent: what is shown for a moment only (a message for the length of a pause)
# can be checked there however slowly the test runs. The terminal type is `screen`.
tmux_record() {
  : >"$TMUX_TMP/sent"
  tmux_cmd pipe-pane -O -t qx "cat >> '$TMUX_TMP/sent'"
}

# True when the bytes recorded so far include a text.
tmux_sent_has() {
  grep -qaF -- "$1" "$TMUX_TMP/sent"
}

# Waits until the bytes recorded include a text.
tmux_wait_sent() {
  tmux_poll tmux_sent_has "$1" && return 0
  echo "timed out waiting for the terminal to be sent: $(printf '%q' "$1")" >&2
  return 1
}

# Types a command line into the shell and presses Enter.
tmux_run() {
  tmux_type "$1"
  tmux_send Enter
}

# The 25 lines of the screen, trailing blanks removed (-N keeps them); with -e, colours
# and attributes as escape sequences (their state runs on from line to line: capture one
# line alone with -S n -E n to see all of its own).
tmux_capture() {
  tmux_cmd capture-pane -p -t qx "$@"
}

# Every line the terminal holds, the scrollback's and the screen's, without the blank
# lines at the end that the shell has not reached yet.
tmux_held() {
  tmux_capture -S - | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

# Line n (0 = top, 24 = bottom) of the screen, trailing blanks removed.
tmux_line() {
  tmux_capture | sed -n "$(($1 + 1))p" | sed 's/ *$//'
}

# The terminal cursor as "column line", both from 0.
tmux_cursor() {
  tmux_cmd display-message -p -t qx '#{cursor_x} #{cursor_y}'
}

# Runs a test command again and again until it succeeds or $TMUX_TIMEOUT seconds pass.
tmux_poll() {
  local deadline=$((SECONDS + TMUX_TIMEOUT))
  until "$@"; do
    if ((SECONDS >= deadline)); then return 1; fi
    sleep 0.05
  done
}

tmux_screen_has() {
  local screen
  screen=$(tmux_capture -N) && [[ $screen == *"$1"* ]]
}

# Waits until the screen shows a text. On a time-out, says so with the screen and fails.
tmux_wait_for() {
  tmux_poll tmux_screen_has "$1" && return 0
  echo "timed out waiting for: $1" >&2
  tmux_capture >&2
  return 1
}

tmux_line_is() {
  [[ "$(tmux_line "$1")" == "$2" ]]
}

# Line n with its colours as escape sequences, from one capture, in TMUX_LINE_E; true when
# its text (escape sequences and trailing blanks aside) is exactly a text.
tmux_line_e_is() {
  TMUX_LINE_E=$(tmux_capture -e -S "$1" -E "$1")
  local plain
  plain=$(printf '%s' "$TMUX_LINE_E" | sed 's/\x1b\[[0-9;]*m//g; s/ *$//')
  [[ $plain == "$2" ]]
}

# Waits until line n is exactly a text, and leaves that very capture, with colours, in
# TMUX_LINE_E: text and colours are checked as they were at the same moment, even on a
# line that changes again soon (a message shown for a pause).
tmux_wait_line_e() {
  tmux_poll tmux_line_e_is "$1" "$2" && return 0
  echo "timed out waiting for line $1 to be: '$2'" >&2
  echo "it is:                            '$(tmux_line "$1")'" >&2
  return 1
}

# Waits until line n is exactly a text (trailing blanks aside).
tmux_wait_line() {
  tmux_poll tmux_line_is "$1" "$2" && return 0
  echo "timed out waiting for line $1 to be: '$2'" >&2
  echo "it is:                            '$(tmux_line "$1")'" >&2
  return 1
}

tmux_cursor_is() {
  [[ "$(tmux_cursor)" == "$1" ]]
}

# Waits until the cursor stands at "column line".
tmux_wait_cursor() {
  tmux_poll tmux_cursor_is "$1" && return 0
  echo "timed out waiting for the cursor at $1; it is at $(tmux_cursor)" >&2
  return 1
}

# The line (from 0) the cursor is on.
tmux_cursor_line() {
  tmux_cmd display-message -p -t qx '#{cursor_y}'
}

# True when the line the cursor is on is exactly a text and, if a column is given, the
# cursor stands in that column: the status line a program shows where the cursor is.
tmux_status_is() {
  local x y
  read -r x y <<<"$(tmux_cursor)"
  [[ "$(tmux_line "$y")" == "$1" && ( -z ${2:-} || $x == "$2" ) ]]
}

# Waits until the line the cursor is on is exactly a text, with the cursor in a column
# if one is given.
tmux_wait_status() {
  tmux_poll tmux_status_is "$@" && return 0
  echo "timed out waiting for the cursor's line to be: '$1'${2:+ with the cursor at $2}" >&2
  echo "it is at $(tmux_cursor) on:                '$(tmux_line "$(tmux_cursor_line)")'" >&2
  return 1
}

# Waits until the shell shows its prompt again, the cursor after it.
tmux_wait_shell() {
  tmux_wait_status "${TMUX_PROMPT% }" "${#TMUX_PROMPT}"
}

# A test's failed checks: each is said on standard error and counted in `failures`.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
