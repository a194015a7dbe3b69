#!/usr/bin/env bash
# Whole-tool runs of qxhelp: files and standard streams, messages, exit status.
# Usage: tool_test.sh QXHELP TESTS_DIR
set -u
qxhelp=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect STATUS STDERR_TEXT -- command...: the exit status and a part of standard error.
expect() {
  local status=$1 text=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$* exited $got, wanted $status: $(cat "$work/err")"
  grep -qF -- "$text" "$work/err" || fail "$*: standard error lacks '$text': $(cat "$work/err")"
}

# Usage and version on standard output.
"$qxhelp" --help | grep -q "qxhelp compile SOURCE" || fail "--help"
[ "$("$qxhelp" --version)" = "qxhelp 1.0" ] || fail "--version"

# A source compiles to a file and decompiles back to the same text, with the missing
# topic 2 written out as an empty one.
"$qxhelp" compile "$here/sample.src" -o "$work/QX.HLP" || fail "compile"
"$qxhelp" decompile "$work/QX.HLP" >"$work/back.src" || fail "decompile"
sed 's/^@topic 3 /@topic 2\n@topic 3 /' "$here/sample.src" | cmp -s - "$work/back.src" ||
  fail "decompiled source differs"
# Standard input and output, and -o after a file name or before it.
"$qxhelp" compile - <"$work/back.src" | cmp -s - "$work/QX.HLP" || fail "compile stdin"
"$qxhelp" decompile -o "$work/again.src" - <"$work/QX.HLP" && cmp -s "$work/again.src" "$work/back.src" ||
  fail "decompile -o before the input"

# Errors name the file and line; nothing is written when compiling fails.
printf '@topic 0 T\nok\n@topic 0 Again\n' >"$work/bad.src"
expect 1 "qxhelp: $work/bad.src:3: topic 0 out of order" -- "$qxhelp" compile "$work/bad.src" -o "$work/bad.hlp"
[ ! -e "$work/bad.hlp" ] || fail "a failed compile wrote its output"
expect 1 "qxhelp: standard input:1: text line before the first @topic" -- "$qxhelp" compile - <<<"stray"
printf '\001' >"$work/short.hlp"
expect 1 "qxhelp: $work/short.hlp: too short" -- "$qxhelp" decompile "$work/short.hlp"
expect 1 "qxhelp: $work/none.src: No such file or directory" -- "$qxhelp" compile "$work/none.src"

# Command line mistakes.
expect 2 "missing command" -- "$qxhelp"
expect 2 "unknown command 'build'" -- "$qxhelp" build "$here/sample.src"
expect 2 "missing input file" -- "$qxhelp" compile
expect 2 "more than one input file" -- "$qxhelp" compile a b
expect 2 "unknown option '-x'" -- "$qxhelp" compile -x "$here/sample.src"
expect 2 "-o needs a file name" -- "$qxhelp" compile "$here/sample.src" -o

# Output that cannot be written.
expect 3 "qxhelp: $work/no/dir.hlp:" -- "$qxhelp" compile "$here/sample.src" -o "$work/no/dir.hlp"
if [ -w /dev/full ]; then
  expect 3 "cannot write" -- sh -c '"$0" decompile "$1" >/dev/full' "$qxhelp" "$work/QX.HLP"
fi

[ "$failures" -eq 0 ] && echo "all qxhelp tool runs passed"
exit $((failures > 0))
