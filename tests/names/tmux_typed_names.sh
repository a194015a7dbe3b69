#!/usr/bin/env bash
# Names typed at qxfmt's "Filename: " prompt: run in a folder "work" with "Work" beside
# it, memo.txt opens the working directory's file; über.txt, typed as it is (stored as
# code page 437 byte 0x81), opens the host file named in UTF-8.
set -euo pipefail
qxfmt=$1
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

mkdir "$TMUX_TMP/work" "$TMUX_TMP/Work"
printf 'from the working directory\n' >"$TMUX_TMP/work/memo.txt"
printf 'from the folder beside it\n' >"$TMUX_TMP/Work/memo.txt"
printf 'from the UTF-8 name\n' >"$TMUX_TMP/work/$(printf '\xc3\xbcber.txt')"
tmux_run "cd work"

# Types NAME at the prompt and checks that the output holds LINE.
typed_name_opens() {
  local name=$1 line=$2
  rm -f "$TMUX_TMP/work/out.prn" "$TMUX_TMP/work/status"
  tmux_run "clear; env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' > out.prn; echo \$? > status"
  tmux_wait_status "Filename:" 10
  tmux_type "$name"
  tmux_send Enter
  tmux_poll test -s "$TMUX_TMP/work/status" || { fail "typed $name: qxfmt did not end"; return; }
  if ! grep -qaxF "$line"$'\r' "$TMUX_TMP/work/out.prn"; then
    fail "typed $name: the output lacks '$line'"
    tmux_capture >&2
    head -c 300 "$TMUX_TMP/work/out.prn" | od -c | head >&2
  fi
  [[ $(cat "$TMUX_TMP/work/status") == 0 ]] || fail "typed $name: exit status $(cat "$TMUX_TMP/work/status")"
}

typed_name_opens memo.txt 'from the working directory'
typed_name_opens "$(printf '\xc3\xbcber.txt')" 'from the UTF-8 name'
((failures == 0)) || exit 1
echo ok
