#!/bin/bash
# The 80 x 25 screen on terminals of other sizes: its rows are the terminal's bottom
# lines, rows above a smaller terminal's top and columns beyond its width are not shown,
# and a change of size redraws everything. Attribute 7 is the terminal's default colours.
# Usage: screen_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1

tmux_run "'$program' > out.txt"
tmux_wait_line_e 24 "Filename:" || exit 1
# Attribute 7 is the terminal's own colours: no colour is set for it.
[[ $TMUX_LINE_E == Filename:* || $TMUX_LINE_E == $'\e[39m\e[49mFilename:'* ]] ||
  fail "attribute 7 is not in the terminal's default colours: $(printf '%q' "$TMUX_LINE_E")"

long=$(printf 'x%.0s' {1..55})  # the status row then runs to column 65
tmux_type "$long"
tmux_wait_cursor "65 24" || fail "80 x 25: cursor"

# columns x lines | the banner's line | the status row as shown | the cursor
sizes=(
  "60 10|8|Filename: ${long:0:50}|59 9"
  "100 40|38|Filename: $long|65 39"
  "80 25|23|Filename: $long|65 24"
)
for size in "${sizes[@]}"; do
  IFS='|' read -r dimensions banner_line status_text cursor <<<"$size"
  read -r columns lines <<<"$dimensions"
  tmux_cmd resize-window -t qx -x "$columns" -y "$lines"
  tmux_wait_line "$banner_line" "══ qxprompt ══" || fail "${columns}x$lines: banner"
  tmux_wait_line $((banner_line + 1)) "$status_text" || fail "${columns}x$lines: status row"
  tmux_wait_cursor "$cursor" || fail "${columns}x$lines: cursor"
done

# Back at full size the editing goes on with nothing lost.
tmux_send BSpace Enter
tmux_wait_shell || fail "the program did not end"
result=$(tr -d '\r' <"$TMUX_TMP/out.txt")
[[ $result == "54 [${long:1}] "* ]] || fail "printed '$result'"

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "screen: all cases passed"
