#!/usr/bin/env bash
# Whole-tool runs of qxhelp: files and standard streams, messages, exit status.
# Usage: tool_test.sh QXHELP TESTS_DIR
set -u
qxhelp=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../../tests/support/command_checks.sh"
cd "$work" || exit 1
exec </dev/null

hex() { od -An -tx1 -v | tr -d ' \n'; }

# Usage and version on standard output.
"$qxhelp" --help | grep -q "qxhelp compile SOURCE" || fail "--help"
[ "$("$qxhelp" --version)" = "qxhelp (quillex-tools) 1.0" ] || fail "--version"

# A source compiles to a file and decompiles back to the same text: the missing topic 2
# stays missing, and the UTF-8 characters come back.
"$qxhelp" compile "$here/sample.src" -o "$work/QX.HLP" || fail "compile"
"$qxhelp" decompile "$work/QX.HLP" >"$work/back.src" || fail "decompile"
cmp -s "$here/sample.src" "$work/back.src" || fail "decompiled source differs"
# Standard input and output, and -o after a file name or before it.
"$qxhelp" compile - <"$work/back.src" | cmp -s - "$work/QX.HLP" || fail "compile stdin"
"$qxhelp" decompile -o "$work/again.src" - <"$work/QX.HLP" && cmp -s "$work/again.src" "$work/back.src" ||
  fail "decompile -o before the input"

# UTF-8 text becomes code page 437 in the help file, and back; --cp437 keeps the bytes.
printf '@topic 0 Caf\xc3\xa9\n\xe2\x94\x82 \xc2\xbd\n' >"$work/utf8.src"
"$qxhelp" compile "$work/utf8.src" -o "$work/utf8.hlp" || fail "compile UTF-8"
[ "$(tail -c 7 "$work/utf8.hlp" | hex)" = 43616682b320ab ] ||
  fail "UTF-8 text is not code page 437 in the file: $(hex <"$work/utf8.hlp")"
"$qxhelp" decompile "$work/utf8.hlp" | cmp -s - "$work/utf8.src" || fail "decompile to UTF-8"
[ "$("$qxhelp" decompile --cp437 "$work/utf8.hlp" | tail -1 | hex)" = b320ab0a ] || fail "decompile --cp437 keeps the bytes"
printf '@topic 0 Caf\x82\n' >"$work/cp437.src"
[ "$("$qxhelp" compile --cp437 "$work/cp437.src" -o - | tail -c 4 | hex)" = 43616682 ] || fail "compile --cp437 keeps the bytes"
expect 1 "qxhelp: cannot compile: $work/cp437.src:1:13: not UTF-8 text" \
  "$qxhelp" compile "$work/cp437.src" -o "$work/out.hlp"
# A character code page 437 lacks is written as its stand-in and reported once, with
# status 0; when nothing stands for one, it is '?' and the status is 4. The file is
# written either way.
printf '@topic 0 Prices\nIn \xe2\x82\xac: 5 \xe2\x82\xac\n' >"$work/euro.src"
expect 0 "^qxhelp: not in code page 437: $work/euro.src:2:4: '€' (U+20AC) written as 'EUR'$" \
  "$qxhelp" compile "$work/euro.src" -o "$work/euro.hlp"
[ "$(wc -l <err)" -eq 1 ] || fail "the euro sign is not reported once: $(cat err)"
[ "$(tail -c 13 "$work/euro.hlp")" = "In EUR: 5 EUR" ] || fail "euro sign: $(tail -c 13 "$work/euro.hlp")"
printf '@topic 0 Kanji
\xe6\xbc\xa2 \xe2\x80\x94\n' >"$work/kanji.src"
expect 4 "^qxhelp: not in code page 437: $work/kanji.src:2:1: '漢' (U+6F22) written as '?'$" \
  "$qxhelp" compile "$work/kanji.src" -o "$work/kanji.hlp"
grep -q "kanji.src:2:3: '—' (U+2014) written as '--'$" err || fail "em dash: $(cat err)"
[ "$(tail -c 4 "$work/kanji.hlp")" = "? --" ] || fail "a lost character: $(tail -c 4 "$work/kanji.hlp")"

# Errors name the file and line; nothing is written when compiling fails.
printf '@topic 0 T\nok\n@topic 0 Again\n' >"$work/bad.src"
expect 1 "qxhelp: cannot compile: $work/bad.src:3: topic 0 out of order" "$qxhelp" compile "$work/bad.src" -o "$work/bad.hlp"
[ ! -e "$work/bad.hlp" ] || fail "a failed compile wrote its output"
expect 1 "qxhelp: cannot compile: standard input:1: text line before the first @topic" "$qxhelp" compile - -o "$work/bad.hlp" <<<"stray"
printf '\001' >"$work/short.hlp"
expect 1 "qxhelp: cannot decompile: $work/short.hlp: too short" "$qxhelp" decompile "$work/short.hlp"
expect 1 "qxhelp: cannot open help source: $work/none.src: No such file or directory" "$qxhelp" compile "$work/none.src"

# Every option does the same before the command word, between it and the input, and
# after the input; --help and --version answer wherever they stand.
anywhere 0 "-o out.hlp" "$qxhelp" compile "$here/sample.src"
anywhere 0 "-oout.hlp" "$qxhelp" compile "$here/sample.src"
anywhere 0 "--cp437 -o out.hlp" "$qxhelp" compile "$work/cp437.src"
anywhere 0 "--cp437" "$qxhelp" decompile "$work/utf8.hlp"
anywhere 0 "-o out.src --cp437" "$qxhelp" decompile "$work/utf8.hlp"
anywhere 0 "--help" "$qxhelp" decompile "$work/utf8.hlp"
anywhere 0 "--version" "$qxhelp" compile "$here/sample.src"
anywhere 2 "--bogus -o out.hlp" "$qxhelp" compile "$here/sample.src"
anywhere 2 "-o a.hlp -o b.hlp" "$qxhelp" compile "$here/sample.src"

# "--" ends the options: what follows is the input, however it looks; "-" stays
# standard input.
"$qxhelp" compile "$here/sample.src" -o "$work/QX.HLP"
for name in -o --cp437 --help; do
  cp "$here/sample.src" "$work/$name"
  (cd "$work" && "$qxhelp" compile -o "$work/dashed.hlp" -- "$name") &&
    cmp -s "$work/dashed.hlp" "$work/QX.HLP" || fail "compile -- $name"
done
"$qxhelp" -- decompile - <"$work/QX.HLP" | cmp -s - "$here/sample.src" || fail "-- decompile -"

# A wrong command line: the message and the Try line, status 2, nothing written.
wrong_line "missing command" "$qxhelp"
wrong_line "missing command" "$qxhelp" -o out.hlp --cp437
wrong_line "unknown command 'build'" "$qxhelp" build "$here/sample.src" -o out.hlp
wrong_line "unknown command '-o'" "$qxhelp" -- -o out.hlp
wrong_line "missing input file" "$qxhelp" compile -o out.hlp
wrong_line "extra operand 'b.src'" "$qxhelp" compile "$here/sample.src" b.src -o out.hlp
wrong_line "unrecognized option '--bogus'" "$qxhelp" compile "$here/sample.src" -o out.hlp --bogus
wrong_line "invalid option -- 'x'" "$qxhelp" compile -x "$here/sample.src" -o out.hlp
wrong_line "option requires an argument -- 'o'" "$qxhelp" compile "$here/sample.src" -o
wrong_line "option '--cp437' doesn't allow an argument" "$qxhelp" compile "$here/sample.src" --cp437=yes -o out.hlp
wrong_line "-o given twice" "$qxhelp" compile "$here/sample.src" -o a.hlp -o b.hlp

# Output that cannot be written says why.
expect 3 "qxhelp: cannot create help file: $work/no/dir.hlp: No such file or directory" "$qxhelp" compile "$here/sample.src" -o "$work/no/dir.hlp"
if [ -w /dev/full ]; then
  expect 3 "qxhelp: cannot write: standard output: No space left on device" sh -c '"$0" decompile "$1" >/dev/full' "$qxhelp" "$work/QX.HLP"
fi

# A help file is binary: compile does not write it to a terminal; decompile does.
if command -v script >/dev/null; then
  script -qec "'$qxhelp' compile '$here/sample.src'" /dev/null </dev/null >"$work/tty" 2>&1
  [ $? -eq 2 ] || fail "compile to a terminal was not refused"
  grep -qF "qxhelp: will not write a help file: standard output: it is a terminal" "$work/tty" ||
    fail "compile to a terminal: $(cat "$work/tty")"
  script -qec "'$qxhelp' decompile '$work/QX.HLP'" /dev/null </dev/null >"$work/tty" 2>&1 ||
    fail "decompile to a terminal: $(cat "$work/tty")"
fi

finish "qxhelp tool runs"
