#!/bin/sh
# qxkeys on the command line: the round trip through files, and its errors.
# Usage: command_line_test.sh QXKEYS WORKDIR
set -u
qxkeys=$1
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR-PATTERN COMMAND...: runs COMMAND, checks its status and stderr.
expect() {
  want_status=$1 pattern=$2
  shift 2
  setsid -w "$@" >out 2>err </dev/null
  status=$?
  [ "$status" -eq "$want_status" ] || fail "$*: status $status, wanted $want_status"
  if [ -n "$pattern" ]; then
    grep -q -- "$pattern" err || fail "$*: stderr '$(cat err)' lacks '$pattern'"
  fi
}

# The defaults, listed and compiled back, are 778 bytes; listing those gives the list.
expect 0 "" "$qxkeys" list -o defaults.txt
expect 0 "" "$qxkeys" compile defaults.txt -o qx.key
[ "$(wc -c <qx.key)" -eq 778 ] || fail "compiled defaults are $(wc -c <qx.key) bytes"
expect 0 "" "$qxkeys" list qx.key -o again.txt
cmp -s defaults.txt again.txt || fail "listing the compiled defaults differs"

# Any 778 bytes survive the round trip, standard input and output included.
head -c 778 /dev/urandom >random.key
expect 0 "" "$qxkeys" list random.key -o random.txt
setsid -w "$qxkeys" compile - <random.txt >random2.key 2>err || fail "compile from stdin"
cmp -s random.key random2.key || fail "random key file does not round-trip"

# A short file is listed over the defaults, with a note.
head -c 266 qx.key >short.key
expect 0 "266 bytes, short of 778" "$qxkeys" list short.key

# Errors name the file and the line, and write nothing.
printf 'F1 = Mark start\nF99 = Cut\n' >bad.txt
rm -f out.key
expect 1 "bad.txt:2: unknown key 'F99'" "$qxkeys" compile bad.txt -o out.key
[ ! -e out.key ] || fail "a list in error wrote a key file"
expect 1 "missing.txt: No such file" "$qxkeys" compile missing.txt -o out.key
expect 1 "missing.key: No such file" "$qxkeys" list missing.key
expect 2 "missing command" "$qxkeys"
expect 2 "unknown command 'frob'" "$qxkeys" frob
expect 2 "compile needs a list file" "$qxkeys" compile
expect 2 "unknown option '-x'" "$qxkeys" list -x
expect 2 "more than one input file" "$qxkeys" list a b
expect 3 "" "$qxkeys" compile defaults.txt -o no/such/dir/qx.key
expect 0 "" "$qxkeys" --help
grep -q "Usage: qxkeys" out || fail "--help prints no usage"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
