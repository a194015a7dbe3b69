#!/bin/bash
# The "Filename: " prompt on a terminal: what the line editor's keys do on the status
# line and to the text it returns, and the help key's message.
# Usage: prompt_test.sh <qxprompt>
set -u
source "$(dirname "$0")/../tools/tmux.sh"
tmux_require
program=$(realpath "$1")
tmux_start || exit 1

# Starts the prompt in the shell and waits until it is ready for keys.
start_prompt() {
  rm -f "$TMUX_TMP/out.txt"
  tmux_run "'$program' > out.txt"
  tmux_wait_status "Filename:" 10
}

# What the program printed: "<length> [<text>] <hex of the text>".
result() {
  tr -d '\r' <"$TMUX_TMP/out.txt"
}

# Editing keys (tmux key names) | the status line then | cursor column | ending key |
# the printed result.
cases=(
  "a b c Home x|Filename: xabc|11|Enter|4 [xabc] 78616263"
  "a b c Home IC x|Filename: xbc|11|Enter|3 [xbc] 786263"
  "a b c Left BSpace|Filename: ac|11|Enter|2 [ac] 6163"
  "a b c Home DC|Filename: bc|10|Enter|2 [bc] 6263"
  "a b Right|Filename: ab|13|Enter|3 [ab ] 616220"
  "a b c Home End d|Filename: abcd|14|Enter|4 [abcd] 61626364"
  "BSpace DC a Left Left|Filename: a|10|Enter|1 [a] 61"
  "a Left Right Right|Filename: a|12|Enter|2 [a ] 6120"
  "|Filename:|10|Enter|0 [] "
  "a b|Filename: ab|12|Escape|-1 [ab] 6162"
  "é ░ x|Filename: é░x|13|Enter|3 [\x82\xb0x] 82b078"
)

for case in "${cases[@]}"; do
  IFS='|' read -r keys screen column ending expected <<<"$case"
  expected=$(printf '%b' "$expected")
  start_prompt || {
    fail "the prompt did not come up for: $keys"
    continue
  }
  # shellcheck disable=SC2086  # the keys are separate words
  [[ -n $keys ]] && tmux_send $keys
  tmux_wait_status "$screen" "$column" || fail "keys '$keys': status line"
  tmux_send "$ending"
  tmux_wait_shell || fail "keys '$keys': the program did not end"
  [[ "$(result)" == "$expected" ]] ||
    fail "keys '$keys' $ending: printed '$(result)', expected '$expected'"
done

# The help key, with no help file to be found: the message is a line of its own, at
# once, and the status line comes back below it with the cursor where it was; editing
# goes on there.
start_prompt || fail "the prompt did not come up for the help key"
tmux_send a b c Left
tmux_wait_status "Filename: abc" 12 || fail "help: cursor before the help key"
tmux_send M-h
tmux_wait_for "qxprompt: Help file not available" || fail "help: no message"
tmux_wait_status "Filename: abc" 12 || fail "help: status line not put back"
[[ $(tmux_line $(($(tmux_cursor_line) - 1))) == "qxprompt: Help file not available" ]] ||
  fail "help: no message above the status line: $(tmux_capture)"
tmux_send x
tmux_wait_status "Filename: abxc" 13 || fail "help: editing after the message"
tmux_send Enter
tmux_wait_shell || fail "help: the program did not end"
[[ "$(result)" == "4 [abxc] 61627863" ]] || fail "help: printed '$(result)'"

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "prompt: all cases passed"
