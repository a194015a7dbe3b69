#!/bin/bash
# After the program ends, normally or by Ctrl+C, the terminal has its mode and colours
# back, the status row is kept, and the shell prompt is on a fresh line below it.
# Usage: restore_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1

# The bottom line without the escape sequences that mean default colours; what is left
# of any escape sequence is a colour or attribute left behind.
bottom_line_escapes() {
  local line
  line=$(tmux_capture -e -S 24 -E 24)
  line=${line//$'\e[39m'/}
  line=${line//$'\e[49m'/}
  line=${line//$'\e[0m'/}
  line=${line//$'\e[39;49m'/}
  [[ $line == *$'\e'* ]] && printf '%q' "$line"
}

# ending key | the program's exit status | the line the status row ends on (the shell
# itself adds a line after a command ended by Ctrl+C)
for ending in "Enter|0|23" "C-c|130|22"; do
  IFS='|' read -r key status row <<<"$ending"
  rm -f "$TMUX_TMP"/{before,after,status}.txt
  tmux_run "stty -g > before.txt"
  tmux_poll test -s "$TMUX_TMP/before.txt" || fail "$key: stty did not run"
  tmux_run "'$program' > out.txt"
  tmux_wait_line 24 "Filename:" || {
    fail "$key: the prompt did not come up"
    continue
  }
  tmux_type "ab"
  tmux_wait_line 24 "Filename: ab" || fail "$key: typed text not shown"
  tmux_send "$key"
  tmux_wait_shell || fail "$key: no shell prompt on the last line"
  [[ "$(tmux_line "$row")" == "Filename: ab" &&
    "$(tmux_line $((row - 1)))" == "══ qxprompt ══" ]] ||
    fail "$key: the banner and the status row are not kept above the prompt"
  escapes=$(bottom_line_escapes) && fail "$key: colours left on the prompt line: $escapes"

  tmux_run "echo status \$? > status.txt; stty -g > after.txt; echo plain"
  tmux_poll test -s "$TMUX_TMP/after.txt" || fail "$key: the shell did not go on"
  [[ "$(cat "$TMUX_TMP/status.txt")" == "status $status" ]] ||
    fail "$key: $(cat "$TMUX_TMP/status.txt"), expected status $status"
  cmp -s "$TMUX_TMP/before.txt" "$TMUX_TMP/after.txt" ||
    fail "$key: terminal mode not given back"
  # What the shell writes next has the terminal's own colours.
  tmux_wait_line 23 "plain" || fail "$key: the shell's output"
  [[ "$(tmux_capture -e -S 23 -E 23)" == "plain" ]] ||
    fail "$key: shell output coloured: $(tmux_capture -e -S 23 -E 23 | cat -v)"
done

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "restore: all cases passed"
