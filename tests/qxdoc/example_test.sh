#!/bin/sh
# The example in examples/qxdoc: its help file is the compiled source, and qxdoc runs
# on it with the example's key bindings.
# Usage: example_test.sh QXDOC QXHELP QXKEYS EXAMPLE_DIR WORKDIR
set -u
LC_ALL=C
export LC_ALL
qxdoc=$1 qxhelp=$2 qxkeys=$3 example=$4 work=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$work" && mkdir -p "$work" || exit 1

setsid -w "$qxhelp" compile "$example/commands.src" -o "$work/QX.HLP" || fail "commands.src does not compile"
cmp -s "$work/QX.HLP" "$example/QX.HLP" || fail "QX.HLP is not the compiled commands.src"
setsid -w "$qxkeys" compile "$example/my-keys.txt" -o "$work/qx.key" || fail "my-keys.txt does not compile"
cp "$example/outline.txt" "$work/" || exit 1

(cd "$work" && setsid -w "$qxdoc" outline.txt >out.txt 2>err.txt </dev/null)
status=$?
[ "$status" -eq 0 ] || fail "qxdoc exit status $status: $(cat "$work/err.txt")"
[ ! -s "$work/err.txt" ] || fail "qxdoc reported: $(cat "$work/err.txt")"
for heading in '66: Find (F1)' "79: Status ($(printf '\340')Y)" '21: Mark start (' '0: Using this guide'; do
  grep -qF "$heading" "$work/out.txt" || fail "no heading '$heading'"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
