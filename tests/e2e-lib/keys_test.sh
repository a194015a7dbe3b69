#!/bin/bash
# Keys typed on a terminal reach the program as the PC keyboard gives them: (character
# code, scan code) in hexadecimal on the status line, one key at a time. Ctrl+C then
# ends the program.
# Usage: keys_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1

# tmux key name | character and scan code
cases=(
  "a|61 1E" "A|41 1E" "1|31 02" "!|21 02" "z|7A 2C" "/|2F 35" "~|7E 29" "Space|20 39"
  "Enter|0D 1C" "Escape|1B 01" "BSpace|08 0E" "Tab|09 0F" "BTab|00 0F"
  "Up|00 48" "Down|00 50" "Left|00 4B" "Right|00 4D" "Home|00 47" "End|00 4F"
  "PPage|00 49" "NPage|00 51" "IC|00 52" "DC|00 53"
  "C-Home|00 77" "C-End|00 75" "C-Left|00 73" "C-Right|00 74" "C-PPage|00 84"
  "C-NPage|00 76"
  "M-h|00 23" "M-H|00 23" "M-x|00 2D" "M-1|00 78" "M-0|00 81"
  "F1|00 3B" "F10|00 44" "S-F1|00 54" "C-F2|00 5F" "M-F10|00 71"
  "C-a|01 1E" "C-z|1A 2C"
  "é|82 00" "░|B0 00" "ä|84 00"
)

tmux_run "'$program' --keys > out.txt"
tmux_wait_status "Keys:" 6 || exit 1

failures=0
n=0
for case in "${cases[@]}"; do
  IFS='|' read -r key expected <<<"$case"
  n=$((n + 1))
  tmux_send "$key"
  if ! tmux_poll tmux_status_is "key $n: $expected"; then
    shown=$(tmux_line "$(tmux_cursor_line)")
    echo "FAIL: $key gave '$shown', expected 'key $n: $expected'" >&2
    failures=$((failures + 1))
    # Resynchronise on the count the program has reached.
    [[ $shown =~ ^key\ ([0-9]+): ]] && n=${BASH_REMATCH[1]}
  fi
done

# A key the PC keyboard does not have (Ctrl+Up) gives nothing; the next one is taken.
tmux_send C-Up b
n=$((n + 1))
tmux_poll tmux_status_is "key $n: 62 30" || {
  echo "FAIL: after Ctrl+Up and b: '$(tmux_line "$(tmux_cursor_line)")'" >&2
  failures=$((failures + 1))
}

tmux_send C-c
tmux_wait_shell || failures=$((failures + 1))

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "keys: all cases passed"
