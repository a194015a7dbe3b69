#!/usr/bin/env bash
# An unknown command is shown on the status row and the run waits for a key; after the
# key it goes on with the next line and finishes.
set -euo pipefail
qxfmt=$1
. "$(dirname "$0")/tmux_lib.sh"

dir=$(mktemp -d /tmp/qxfmt-tmux.XXXXXX)
printf '.ps 6\n.fm 0 0 0 0\n.ti\n.xyz\nafter\n' > "$dir/doc.txt"
unset QXFNT QXDIR QXKEY

tmux_start "$dir" "'$qxfmt' doc.txt > out.prn"
tmux_wait_for "Unrecognized command: .xyz"
case "$(tmux_last_row)" in
  "Unrecognized command: .xyz"*) ;;
  *) fail "the message is not on the last row" ;;
esac
sleep 1
[ ! -f "$dir/status" ] || fail "the program did not wait for a key"
tmux_keys Space
tmux_wait_for "Formatting complete"
tmux_wait_exit
grep -q after "$dir/out.prn" || fail "the line after the command was not formatted"
[ "$(cat "$dir/status")" = 0 ] || fail "exit status $(cat "$dir/status")"
echo ok
