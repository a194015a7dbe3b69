#!/usr/bin/env bash
# No argument: qxfmt asks for the document at "Filename: "; a relative name typed in
# lower case is completed to a full path, opened and formatted.
set -euo pipefail
qxfmt=$1
. "$(dirname "$0")/tmux_lib.sh"

dir=$(mktemp -d /tmp/qxfmt-tmux.XXXXXX)
printf '.ps 6\n.fm 0 0 0 0\n.ti\nHello\n' > "$dir/memo.txt"
unset QXFNT QXDIR QXKEY

tmux_start "$dir" "'$qxfmt' > out.prn"
tmux_wait_for "Filename:"   # the screen capture drops trailing spaces
tmux_keys memo.txt Enter
tmux_wait_for "Formatting complete"
tmux_wait_exit

# One page of 6 lines: the text line, 6 - 0 - 1 - 1 = 4 line ends, the footer line.
expected=$(printf 'Hello\r\n\r\n\r\n\r\n\r\n%31s1\r\n\f\r\n' '' | od -c)
actual=$(od -c < "$dir/out.prn")
[ "$expected" = "$actual" ] || fail "output differs: expected
$expected
got
$actual"
[ "$(cat "$dir/status")" = 0 ] || fail "exit status $(cat "$dir/status")"
echo ok
