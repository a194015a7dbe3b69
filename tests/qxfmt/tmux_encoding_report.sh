#!/usr/bin/env bash
# A character of a UTF-8 document that code page 437 lacks, at a terminal: no key is
# waited for, and the report is a line of its own right above the shell's next line.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

printf '.ps 6\nCaf\xc3\xa9 \xe2\x86\x92\n' >"$TMUX_TMP/doc.txt"
tmux_run "env -u QXFNT -u QXDIR -u QXKEY '$qxfmt' doc.txt > out.prn; echo status \$?"
tmux_wait_for "status 0" || fail "the run waited or did not end: $(tmux_capture)"
n=$(tmux_capture | grep -anx "status 0" | tail -1 | cut -d: -f1)  # from 1
[[ $(tmux_line $((n - 2))) == "qxfmt: not in code page 437: doc.txt:2:6: '→' (U+2192) written as '->'" ]] ||
  fail "the report is not a line above the shell's: $(tmux_capture)"
grep -qa $'Caf\x82 ->\r' "$TMUX_TMP/out.prn" || fail "the text is not converted"

((failures == 0)) || exit 1
echo ok
