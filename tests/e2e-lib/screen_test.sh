#!/bin/bash
# Only the status row reaches the terminal, as the line the cursor is on: cut to the
# terminal's width, cut again or widened when the width changes, attribute 7 in the
# terminal's default colours. After a run the terminal's lines and its scrollback hold
# the shell's lines, the program's messages and its output, and nothing else: no blank
# screen, no banner, no status line.
# Usage: screen_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1
ln -s "$program" "$TMUX_TMP/qxprompt"  # a short command line, which never wraps

tmux_run "./qxprompt > out.txt"
tmux_wait_status "Filename:" 10 || exit 1
# Attribute 7 is the terminal's own colours: no colour is set for it.
line=$(tmux_capture -e -S "$(tmux_cursor_line)" -E "$(tmux_cursor_line)")
[[ $line == Filename:* || $line == $'\e[39m\e[49mFilename:'* ]] ||
  fail "attribute 7 is not in the terminal's default colours: $(printf '%q' "$line")"

long=$(printf 'x%.0s' {1..55})  # the status row then runs to column 65
tmux_type "$long"
tmux_wait_status "Filename: $long" 65 || fail "80 columns: status line"

# columns | the status line as shown | the cursor's column
widths=(
  "60|Filename: ${long:0:49}|59"
  "100|Filename: $long|65"
  "40|Filename: ${long:0:29}|39"
  "80|Filename: $long|65"
)
for case in "${widths[@]}"; do
  IFS='|' read -r columns status_text column <<<"$case"
  tmux_cmd resize-window -t qx -x "$columns" -y 25
  tmux_wait_status "$status_text" "$column" || fail "$columns columns: status line"
done

# Back at full width the editing goes on with nothing lost.
tmux_send BSpace Enter
tmux_wait_shell || fail "the program did not end"
result=$(tr -d '\r' <"$TMUX_TMP/out.txt")
[[ $result == "54 [${long:1}] "* ]] || fail "printed '$result'"

# What the terminal holds after a run from a cleared terminal without scrollback.
# command | keys typed at the prompt | the lines held after the run (\n between)
runs=(
  "./qxprompt > out.txt|a b Enter|\$ ./qxprompt > out.txt\n\$"
  "./qxprompt > out.txt|a M-h Enter|\$ ./qxprompt > out.txt\nqxprompt: Help file not available\n\$"
  "./qxprompt|a b Enter|\$ ./qxprompt\n2 [ab] 6162\n\$"
)
for case in "${runs[@]}"; do
  IFS='|' read -r command keys expected <<<"$case"
  expected=$(printf '%b' "${expected//\$/${TMUX_PROMPT% }}")
  tmux_run "clear"
  tmux_wait_shell
  tmux_cmd clear-history -t qx
  tmux_run "$command"
  tmux_wait_status "Filename:" 10 || fail "$command: no prompt"
  # shellcheck disable=SC2086  # the keys are separate words
  tmux_send $keys
  tmux_wait_shell || fail "$command: the program did not end"
  [[ "$(tmux_held)" == "$expected" ]] ||
    fail "$command, $keys: the terminal holds"$'\n'"$(tmux_held)"$'\n'"expected"$'\n'"$expected"
done

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "screen: all cases passed"
