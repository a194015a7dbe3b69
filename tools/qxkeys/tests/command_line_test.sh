#!/bin/sh
# qxkeys on the command line: the round trip through files, and its errors.
# Usage: command_line_test.sh QXKEYS WORKDIR
set -u
qxkeys=$1
work=$2
. "$(dirname "$0")/../../../tests/support/command_checks.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
exec </dev/null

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

# A short file is listed over the defaults, with a note; a larger one is no key binding
# file at all (a list given by mistake, say).
head -c 266 qx.key >short.key
expect 0 "qxkeys: short key binding file: short.key: 266 bytes of 778" "$qxkeys" list short.key
expect 1 "qxkeys: not a key binding file: defaults.txt: [0-9]* bytes, more than the 778" \
  "$qxkeys" list defaults.txt
[ ! -s out ] || fail "a file too large for a key binding file was listed"

# The command table: a row per command, with the keys of the file named.
expect 0 "" "$qxkeys" commands
[ "$(grep -c '^ *[0-9]' out)" -eq 130 ] || fail "commands shows $(grep -c '^ *[0-9]' out) rows"
grep -q '^      21  Mark start             F1$' out || fail "commands: no row for 21"
printf 'Alt+9 = Mark start\n' >alt9.txt
"$qxkeys" compile alt9.txt -o alt9.key || fail "compile alt9.txt"
expect 0 "" "$qxkeys" commands alt9.key
grep -q '^      21  Mark start             Alt+9$' out || fail "commands KEYFILE: no Alt+9 for 21"

# Names in UTF-8, or in code page 437 with --cp437.
printf '\303\251 = Find\n' >utf8.txt
"$qxkeys" compile utf8.txt -o utf8.key || fail "compile a UTF-8 key name"
"$qxkeys" list utf8.key | grep -q "^$(printf '\303\251')          = Find  " || fail "list in UTF-8"
"$qxkeys" list --cp437 utf8.key | grep -q '^char 0x82  = Find  ' || fail "list --cp437"
printf '\202 = Find\n' >cp437.txt
"$qxkeys" compile --cp437 cp437.txt -o cp437.key && cmp -s cp437.key utf8.key ||
  fail "compile --cp437"
expect 1 "cp437.txt:1:1: not UTF-8 text" "$qxkeys" compile cp437.txt -o out.key

# A character code page 437 lacks is read as its stand-in and reported, with status 0;
# a name with one that nothing stands for is an error: it would bind the '?' key.
printf 'Alt+\342\200\223 = Undo\nF1 = Find  # \346\274\242\n' >dash.txt
expect 0 "^qxkeys: not in code page 437: dash.txt:1:5: '–' (U+2013) written as '-'$" \
  "$qxkeys" compile dash.txt -o dash.key
[ "$(wc -l <err)" -eq 1 ] || fail "a remark was converted: $(cat err)"
"$qxkeys" list dash.key | grep -q '^Alt+-      = Undo ' || fail "en dash: $("$qxkeys" list dash.key)"
printf '\346\274\242 = Undo\n' >lost.txt
rm -f lost.key
expect 1 "^qxkeys: cannot compile: lost.txt:1:1: a name holds a character that has no place in code page 437$" \
  "$qxkeys" compile lost.txt -o lost.key
[ ! -e lost.key ] || fail "a list with a lost character was written"

# Errors name the file and the line, and write nothing.
printf 'F1 = Mark start\nF99 = Cut\nF2 = Mark start\nF3 = Nothing\n' >bad.txt
rm -f out.key
expect 1 "qxkeys: cannot compile: bad.txt:2: unknown key 'F99'" "$qxkeys" compile bad.txt -o out.key
grep -q "qxkeys: cannot compile: bad.txt:4: unknown command 'Nothing'" err ||
  fail "not every bad line reported: $(cat err)"
[ "$(wc -l <err)" -eq 2 ] || fail "bad lines reported: $(cat err)"
[ ! -e out.key ] || fail "a list in error wrote a key file"
expect 1 "qxkeys: cannot open key list: missing.txt: No such file" "$qxkeys" compile missing.txt -o out.key
expect 1 "qxkeys: cannot open key binding file: missing.key: No such file" "$qxkeys" list missing.key
expect 3 "qxkeys: cannot create key binding file: no/such/dir/qx.key: No such file" "$qxkeys" compile defaults.txt -o no/such/dir/qx.key
expect 0 "" "$qxkeys" --help
grep -q "Usage: qxkeys" out || fail "--help prints no usage"
expect 0 "" "$qxkeys" --version
[ "$(cat out)" = "qxkeys (quillex-tools) 1.0" ] || fail "--version: $(cat out)"

# Every option does the same before the command word, between it and the key file, and
# after it; --help and --version answer wherever they stand.
anywhere 0 "-o out.key" "$qxkeys" compile "$work/defaults.txt"
anywhere 0 "--cp437 -o out.key" "$qxkeys" compile "$work/cp437.txt"
anywhere 0 "-oout.txt" "$qxkeys" list "$work/utf8.key"
anywhere 0 "--cp437" "$qxkeys" list "$work/utf8.key"
anywhere 0 "--cp437" "$qxkeys" commands "$work/utf8.key"
anywhere 0 "-o out.txt" "$qxkeys" commands
anywhere 0 "--help" "$qxkeys" compile "$work/cp437.txt"
anywhere 0 "--version" "$qxkeys" list "$work/utf8.key"
anywhere 2 "--bogus" "$qxkeys" list "$work/utf8.key"

# "--" ends the options: what follows is the command word and the input, however they
# look; "-" stays standard input.
cp defaults.txt ./-o && cp qx.key ./--cp437 || fail "copies"
expect 0 "" "$qxkeys" compile -o dashed.key -- -o
cmp -s dashed.key qx.key || fail "compile -- -o"
expect 0 "" "$qxkeys" list -- --cp437
cmp -s out defaults.txt || fail "list -- --cp437"
setsid -w "$qxkeys" -- list - <qx.key >out 2>err && cmp -s out defaults.txt ||
  fail "-- list -: $(cat err)"

# A wrong command line: the message and the Try line, status 2, nothing written.
wrong_line "missing command" "$qxkeys"
wrong_line "missing command" "$qxkeys" --cp437 -o out.txt
wrong_line "unknown command 'frob'" "$qxkeys" frob -o out.txt
wrong_line "compile needs a list file" "$qxkeys" compile -o out.key
wrong_line "extra operand 'b.key'" "$qxkeys" list "$work/qx.key" b.key -o out.txt
wrong_line "unrecognized option '--bogus'" "$qxkeys" list "$work/qx.key" -o out.txt --bogus
wrong_line "invalid option -- 'x'" "$qxkeys" list -x "$work/qx.key" -o out.txt
wrong_line "option requires an argument -- 'o'" "$qxkeys" list "$work/qx.key" -o
wrong_line "-o given twice" "$qxkeys" list "$work/qx.key" -o a.txt -o b.txt

# A key binding file is binary: compile does not write it to a terminal.
if command -v script >/dev/null; then
  script -qec "'$qxkeys' compile defaults.txt" /dev/null </dev/null >tty 2>&1
  [ $? -eq 2 ] || fail "compile to a terminal was not refused"
  grep -q "qxkeys: will not write a key binding file: standard output: it is a terminal" tty ||
    fail "compile to a terminal: $(cat tty)"
fi

finish "qxkeys command-line checks"
