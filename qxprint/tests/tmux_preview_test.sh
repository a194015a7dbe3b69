#!/usr/bin/env bash
# The preview on a terminal (tmux, 80 x 25): without -o, qxprint shows the page with
# bold, underline, italic and ribbon colour as terminal attributes, code page 437 as
# UTF-8. Text and attributes are read from one capture of the finished screen.
set -euo pipefail
qxprint=$1
. "$(dirname "$0")/../../tests/tools/tmux.sh"
tmux_require
tmux_start

printf 'plain \x1bEbold\x1bF \x1b-1under line\x1b-0 \x1b4ital\x1b5 B\bB\r\n\x1br\x05red\x1br\x00 \xc9\xcd\xbb\r\n' \
  >"$TMUX_TMP/doc.prn"
tmux_run "clear; '$qxprint' doc.prn; echo status=\$?"
tmux_wait_for "status=0"

screen=$(tmux_capture -e)
plain=$(tmux_capture)
line0=$(sed -n 1p <<<"$plain")
line1=$(sed -n 2p <<<"$plain")
[[ $line0 == "plain bold under line ital B" ]] || fail "line 0 is '$line0'"
[[ $line1 == "red ╔═╗" ]] || fail "line 1 is '$line1'"
esc=$'\e'
[[ $screen == *"${esc}[1mbold"* ]] || fail "bold is not bold"
[[ $screen == *"${esc}[4munder line"* ]] || fail "the underline does not span the words"
[[ $screen == *"${esc}[3mital"* ]] || fail "italic is not italic"
[[ $screen == *"${esc}[1mB"* ]] || fail "overstruck B is not bold"
coloured=$(sed -n 2p <<<"$screen")
[[ ${coloured%%red*} == *"${esc}[31m"* ]] || fail "the ribbon colour is not red"
if ((failures > 0)); then
  printf '%s\n' "$screen" | cat -v >&2
  exit 1
fi
echo ok
