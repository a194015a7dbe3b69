#!/usr/bin/env bash
# --outdir at a terminal: a progress line (documents done, the current name, time left)
# while the documents are formatted, taken away before each message and at the end, so
# that the scroll-back keeps the messages and the summary only. Into a pipe, no progress
# line at all.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

mkdir "$TMUX_TMP/docs"
for i in $(seq -w 1 200); do
  if ((10#$i == 150)); then
    printf 'Plain %s\n.xyz\n' "$i"
  else
    printf 'Plain %s\n' "$i"
  fi >"$TMUX_TMP/docs/doc-$i.txt"
done
run="env -u QXFNT -u QXDIR -u QXKEY '$qxfmt'"

tmux_record
tmux_run "$run -j 2 --outdir out docs/*.txt; echo status \$?"
TMUX_TIMEOUT=600 tmux_wait_for "status 0" || exit 1
tmux_wait_sent "/200  docs/doc-" || fail "no progress line was drawn"
tmux_sent_has "left" || fail "the progress line never said the time left"
screen=$(tmux_capture)
grep -qFx "qxfmt: docs/doc-150.txt:2: Unrecognized command: .xyz" <<<"$screen" ||
  fail "the message is not a line of its own: $screen"
grep -qFx "qxfmt: 200 documents: 199 converted, 1 with messages, 0 failed" <<<"$screen" ||
  fail "no summary: $screen"
grep -q '\[[#-]*\]\|/200  docs' <<<"$screen" && fail "a progress line stayed: $screen"
[[ $(ls "$TMUX_TMP/out" | wc -l) == 200 ]] || fail "outputs: $(ls "$TMUX_TMP/out" | wc -l)"

# Into a pipe: the same messages, and not a byte of a progress line.
tmux_run "clear; $run -j 2 --outdir piped docs/*.txt 2>&1 | cat -v > piped.txt; echo done"
TMUX_TIMEOUT=600 tmux_wait_for "done" || exit 1
grep -q '\^M\|\^\[' "$TMUX_TMP/piped.txt" && fail "a progress line in the pipe: $(head -2 "$TMUX_TMP/piped.txt")"
grep -qFx "qxfmt: 200 documents: 199 converted, 1 with messages, 0 failed" "$TMUX_TMP/piped.txt" ||
  fail "piped: $(cat "$TMUX_TMP/piped.txt")"
exit $((failures > 0))
