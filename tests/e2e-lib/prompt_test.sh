#!/bin/bash
# The "Filename: " prompt on a terminal: what the line editor's keys do on the screen and
# to the text it returns, and the help key's message.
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
  tmux_wait_line 24 "Filename:" && tmux_wait_line 23 "══ qxprompt ══" &&
    tmux_wait_cursor "10 24"
}

# What the program printed: "<length> [<text>] <hex of the text>".
result() {
  tr -d '\r' <"$TMUX_TMP/out.txt"
}

# Editing keys (tmux key names) | the status row then | cursor column | ending key |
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
  tmux_wait_line 24 "$screen" || fail "keys '$keys': status row"
  tmux_wait_cursor "$column 24" || fail "keys '$keys': cursor"
  tmux_send "$ending"
  tmux_wait_shell || fail "keys '$keys': the program did not end"
  [[ "$(result)" == "$expected" ]] ||
    fail "keys '$keys' $ending: printed '$(result)', expected '$expected'"
done

# The help key, with no help file to be found: the message shows in red on blue for the
# length of the pause, then the status row and the cursor are as before and editing
# goes on where it was.
start_prompt || fail "the prompt did not come up for the help key"
tmux_send a b c Left
tmux_wait_cursor "12 24" || fail "help: cursor before the help key"
# The message shows only for the length of the pause, which a slow test can miss on the
# screen: it is looked for, with its colours, in the bytes sent to the terminal.
tmux_record
tmux_send M-h
if tmux_wait_sent "Help file not available"; then
  tmux_sent_has $'\e[31m\e[44mHelp file not available' ||
    fail "help: message not red on blue: $(grep -ao '.\{0,24\}Help file not available' "$TMUX_TMP/sent" | cat -v)"
else
  fail "help: no message"
fi
# After the pause the status row is drawn again.
row_put_back() {
  local sent
  sent=$(cat "$TMUX_TMP/sent")
  [[ ${sent#*Help file not available} == *"Filename: abc"* ]]
}
tmux_poll row_put_back || fail "help: status row not drawn again after the message"
tmux_wait_line 24 "Filename: abc" || fail "help: status row not put back"
tmux_wait_cursor "12 24" || fail "help: cursor not put back"
tmux_send x
tmux_wait_line 24 "Filename: abxc" || fail "help: editing after the message"
tmux_send Enter
tmux_wait_shell || fail "help: the program did not end"
[[ "$(result)" == "4 [abxc] 61627863" ]] || fail "help: printed '$(result)'"

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "prompt: all cases passed"
