#!/usr/bin/env bash
# A background job on a terminal runs headless from the start: it shows nothing, waits
# for no key, is never stopped for the terminal, reports on standard error and writes
# the same bytes as a run in the foreground. --batch does the same in the foreground,
# and so does a run whose standard error or input a script redirected: no one is there
# to answer a prompt or a key wait.
set -euo pipefail
qxfmt=$(realpath "$1")
. "$(dirname "$0")/../tools/tmux.sh"
tmux_require
tmux_start

# An unknown command: on a terminal a message and a wait for a key.
printf '.ps 6\n.fm 0 0 0 0\nbefore\n.xyz\nafter\n' > "$TMUX_TMP/doc.txt"
run="env -u QXFNT -u QXDIR -u QXKEY '$qxfmt'"

# In the foreground, answering the key wait.
tmux_run "$run doc.txt > fg.prn; echo \$? > fg.status"
tmux_wait_status "Unrecognized command: .xyz" 26
tmux_send Space
tmux_poll test -s "$TMUX_TMP/fg.status"
tmux_run "clear; echo cleared"
tmux_wait_for cleared

# how the shell starts it, writing its status to <name>.status | name
cases=(
  "{ $run doc.txt > bg.prn 2> bg.err; echo \$? > bg.status; } &|bg"
  "{ nohup $run doc.txt > nohup.prn 2> nohup.err; echo \$? > nohup.status; } &|nohup"
  "$run --batch doc.txt > batch.prn 2> batch.err; echo \$? > batch.status|batch"
  "$run doc.txt > stderr.prn 2> stderr.err; echo \$? > stderr.status|stderr"
  "$run doc.txt > all.prn 2> all.err < /dev/null; echo \$? > all.status|all"
)
for case in "${cases[@]}"; do
  IFS='|' read -r command name <<<"$case"
  tmux_run "$command"
  if ! tmux_poll test -s "$TMUX_TMP/$name.status"; then
    fail "$name: did not finish on its own: $(tmux_capture | grep -a -i stopped || true)"
    continue
  fi
  [[ $(cat "$TMUX_TMP/$name.status") == 0 ]] || fail "$name: exit status $(cat "$TMUX_TMP/$name.status")"
  cmp -s "$TMUX_TMP/fg.prn" "$TMUX_TMP/$name.prn" || fail "$name: output differs from the foreground run"
  # (nohup adds a line of its own)
  grep -qFx "qxfmt: doc.txt:4: Unrecognized command: .xyz" "$TMUX_TMP/$name.err" ||
    fail "$name: standard error: $(cat "$TMUX_TMP/$name.err")"
  # (its standard error went to a file: a status line would be all the screen shows)
  ! tmux_screen_has "Unrecognized command" || fail "$name: the status line was shown"
done
[[ -s $TMUX_TMP/fg.prn ]] || fail "the foreground run wrote nothing"

# A loop of a script over documents, one of them missing: no prompt for another name,
# the loop ends at once with the last run's status.
tmux_run "for f in doc.txt missing.txt; do $run \"\$f\" > \"\$f.prn\" 2>/dev/null </dev/null; done; echo \$? > loop.status"
if tmux_poll test -s "$TMUX_TMP/loop.status"; then
  [[ $(cat "$TMUX_TMP/loop.status") == 1 ]] || fail "loop: exit status $(cat "$TMUX_TMP/loop.status")"
else
  fail "loop: waits: $(tmux_capture | tail -3)"
  tmux_send Escape
fi
! tmux_screen_has "Filename:" || fail "loop: the prompt was drawn"

((failures == 0)) || exit 1
echo ok
