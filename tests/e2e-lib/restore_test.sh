#!/bin/bash
# After the program ends, normally or by Ctrl+C, the terminal has its mode and colours
# back, the status line is taken away, and the shell prompt comes on the line it was
# on (the shell itself adds a line after a command ended by Ctrl+C).
# Usage: restore_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1

# The cursor's line without the escape sequences that mean default colours; what is
# left of any escape sequence is a colour or attribute left behind.
prompt_line_escapes() {
  local line
  line=$(tmux_capture -e -S "$(tmux_cursor_line)" -E "$(tmux_cursor_line)")
  line=${line//$'\e[39m'/}
  line=${line//$'\e[49m'/}
  line=${line//$'\e[0m'/}
  line=${line//$'\e[39;49m'/}
  [[ $line == *$'\e'* ]] && printf '%q' "$line"
}

# ending key | the program's exit status | lines from the status line to the prompt
for ending in "Enter|0|0" "C-c|130|1"; do
  IFS='|' read -r key status below <<<"$ending"
  rm -f "$TMUX_TMP"/{before,after,status}.txt
  tmux_run "clear; stty -g > before.txt"
  tmux_poll test -s "$TMUX_TMP/before.txt" || fail "$key: stty did not run"
  tmux_wait_shell
  tmux_run "'$program' > out.txt"
  tmux_wait_status "Filename:" 10 || {
    fail "$key: the prompt did not come up"
    continue
  }
  tmux_type "ab"
  tmux_wait_status "Filename: ab" 12 || fail "$key: typed text not shown"
  row=$(tmux_cursor_line)
  tmux_send "$key"
  tmux_wait_shell || fail "$key: no shell prompt"
  [[ $(tmux_cursor_line) == $((row + below)) ]] ||
    fail "$key: the prompt is on line $(tmux_cursor_line), expected $((row + below))"
  ! tmux_screen_has "Filename:" || fail "$key: the status line is left: $(tmux_capture)"
  escapes=$(prompt_line_escapes) && fail "$key: colours left on the prompt line: $escapes"

  tmux_run "echo status \$? > status.txt; stty -g > after.txt; echo plain"
  tmux_poll test -s "$TMUX_TMP/after.txt" || fail "$key: the shell did not go on"
  [[ "$(cat "$TMUX_TMP/status.txt")" == "status $status" ]] ||
    fail "$key: $(cat "$TMUX_TMP/status.txt"), expected status $status"
  cmp -s "$TMUX_TMP/before.txt" "$TMUX_TMP/after.txt" ||
    fail "$key: terminal mode not given back"
  # What the shell writes next has the terminal's own colours.
  plain_row=$((row + below + 1))
  tmux_wait_line "$plain_row" "plain" || fail "$key: the shell's output"
  [[ "$(tmux_capture -e -S "$plain_row" -E "$plain_row")" == "plain" ]] ||
    fail "$key: shell output coloured: $(tmux_capture -e -S "$plain_row" -E "$plain_row" | cat -v)"
done

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "restore: all cases passed"
