#!/usr/bin/env bash
# qxprint on the command line: formats chosen by name and by terminal, standard input
# and output, the reports of bad printer codes, the printer's code page, and the exit
# statuses.
# Usage: command_line_test.sh QXPRINT WORKDIR [LONG-LINE-BYTES]
set -u
qxprint=$1
work=$2
long=${3:-10000000}
. "$(dirname "$0")/../../tests/support/command_checks.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
exec </dev/null

printf 'Hello\r\n\x1bEbold\x1bF\r\n\f' >doc.prn

expect 0 "" "$qxprint" --help
grep -q '^Usage: qxprint' out || fail "--help prints no usage"
expect 0 "" "$qxprint" --version
[ "$(cat out)" = "qxprint (quillex-tools) 1.0" ] || fail "--version prints '$(cat out)'"

# Into a pipe without -o: text. From standard input with '-' and with no name.
expect 0 "" "$qxprint" doc.prn
[ "$(cat out)" = "$(printf 'Hello\nbold\n\f')" ] || fail "text into a pipe: '$(cat out)'"
setsid -w "$qxprint" - <doc.prn >out2 2>err || fail "reading '-'"
cmp -s out out2 || fail "'-' reads differently"
setsid -w "$qxprint" <doc.prn >out3 2>err || fail "reading standard input"
cmp -s out out3 || fail "no name reads differently"

# The format follows the output name; a name without an extension and '-' give PDF,
# an extension of no format is refused and nothing is written.
for pair in doc.txt:Hello doc.html:'<pre class="page"' doc.ans:$'\x1b[0;1mbold' doc.pdf:%PDF- \
  doc:%PDF-; do
  name=${pair%%:*} want=${pair#*:}
  expect 0 "" "$qxprint" -o "$name" doc.prn
  grep -qaF -- "$want" "$name" || fail "-o $name does not hold '$want'"
done
for name in doc.docx doc.out; do
  expect 2 "-o $name: qxprint writes .pdf, .txt, .html and .ans" "$qxprint" -o "$name" doc.prn
  [ ! -e "$name" ] || fail "-o $name wrote a file"
done
expect 0 "" "$qxprint" -o - doc.prn
head -c 5 out | grep -q '%PDF-' || fail "-o - is not PDF"
expect 0 "" "$qxprint" --format=html -o page.txt doc.prn
grep -q '<html>' page.txt || fail "--format does not win over the name"

# Reports of unknown and cut-off codes, once each, with the byte offset; --strict
# makes them errors and writes nothing.
printf 'a\x1bzb\x1bzc\x01\x1bK\x05\x00xy' >odd.prn
expect 0 "qxprint: unknown printer code: odd.prn: byte 1: unknown command ESC z, skipped" \
  "$qxprint" odd.prn
[ "$(grep -c 'ESC z' err)" = 1 ] || fail "ESC z reported more than once"
grep -q 'byte 7: unknown control code 0x01, ignored' err || fail "no report of 0x01"
grep -q 'cut-off printer code: odd.prn: byte 8: the input ends inside ESC K' err ||
  fail "no report of the cut-off ESC K: $(cat err)"
[ "$(cat out)" = "$(printf 'abc\n\f')" ] || fail "odd.prn prints '$(cat out)'"
expect 2 "unknown command ESC z" "$qxprint" --strict -o strict.pdf odd.prn
[ ! -e strict.pdf ] || fail "--strict left an output file"

# Files that cannot be read or written.
expect 1 "qxprint: cannot read: missing.prn: No such file or directory" "$qxprint" missing.prn
expect 3 "qxprint: cannot write: nodir/x.pdf: No such file or directory" \
  "$qxprint" -o nodir/x.pdf doc.prn
if [ -w /dev/full ]; then
  expect 3 "qxprint: cannot write: standard output: No space left on device" \
    sh -c "'$qxprint' --format pdf doc.prn >/dev/full"
  expect 3 "qxprint: cannot write: standard output" sh -c "'$qxprint' doc.prn >/dev/full"
fi
# A reader that stops early: status 3, no message.
head -c 500000 /dev/zero | tr '\0' x >pipe.prn
expect 3 "" bash -c "'$qxprint' --format html pipe.prn | head -c 1 >/dev/null; exit \${PIPESTATUS[0]}"
expect 0 "qxprint: font not installed: No Such Family Anywhere: using " \
  "$qxprint" --font "No Such Family Anywhere" -o f.pdf doc.prn

# Starting values: 12 cpi and 8 lines per inch fit more on a line and a page.
wrapped="qxprint: lines wider than the printable line"
printf '%0100d\r\n' 0 >wide.prn
expect 0 "^$wrapped: wide.prn: 1 line wrapped, on page 1, line 1$" "$qxprint" wide.prn
[ "$(head -1 out | wc -c)" = 81 ] || fail "10 cpi wraps at $(head -1 out | wc -c)"
expect 0 "$wrapped: wide.prn: 1 line wrapped" "$qxprint" --cpi 12 wide.prn
[ "$(wc -l <out)" = 2 ] || fail "12 cpi: $(wc -l <out) lines"
expect 0 "" "$qxprint" --strict --cpi 15 wide.prn
[ "$(wc -l <out)" = 1 ] || fail "15 cpi: $(wc -l <out) lines"

# Lines wider than the printable line: said once, with their number and where the first
# one is (a line wrapped twice counts once); --strict makes them an error.
{
  for i in $(seq 66); do printf 'x\r\n'; done
  for i in $(seq 13); do printf 'y\r\n'; done
  printf '%0100d\r\n%0200d\r\nshort\r\n%081d\r\n' 0 0 0
  printf '%080d\r\n\f' 0
} >wrapped.prn
expect 0 "^$wrapped: wrapped.prn: 3 lines wrapped, the first on page 2, line 14$" \
  "$qxprint" -o wrapped.txt wrapped.prn
[ "$(wc -l <err)" = 1 ] || fail "wrapped lines said $(wc -l <err) times"
expect 2 "^$wrapped: wrapped.prn: 3 lines wrapped" "$qxprint" --strict -o strict.txt wrapped.prn
[ ! -e strict.txt ] || fail "--strict left an output file after wrapped lines"
for i in $(seq 70); do printf 'x\r\n'; done >long.prn
expect 0 "" "$qxprint" long.prn
[ "$(tr -cd '\f' <out | wc -c)" = 2 ] || fail "70 lines at 6 lpi are not 2 pages"
expect 0 "" "$qxprint" --lpi 8 long.prn
[ "$(tr -cd '\f' <out | wc -c)" = 1 ] || fail "70 lines at 8 lpi are not 1 page"
printf 'a\rb\rc' >cr.prn
expect 0 "" "$qxprint" --auto-lf cr.prn
[ "$(cat out)" = "$(printf 'a\nb\nc\n\f')" ] || fail "--auto-lf: '$(cat out)'"

# The printer's code page maps its bytes in every format: letters where 437 has box
# drawing; the pictures of the control codes (ESC ( ^) and the blank 0xFF stay.
printf '\xb7\xd2\xd7\x9d\xc6\xe4\x84\x8b \x1b(^\x01\x00\x01\xff|\r\n' >cp.prn
while IFS='|' read -r options want; do
  # shellcheck disable=SC2086 # the words of the table
  expect 0 "" "$qxprint" $options cp.prn
  grep -qF -- "$want ☺"$'\xc2\xa0'"|" out || fail "$options: '$(cat out)', wanted '$want'"
done <<EOF
|╖╥╫¥╞Σäï
--code-page 437|╖╥╫¥╞Σäï
--code-page 850|ÀÊÎØãõäï
--code-page=850 --format html|ÀÊÎØãõäï
--code-page=850 --format ansi|ÀÊÎØãõäï
--code-page 852|ĚĎÎŁĂńäő
--code-page 860|╖╥╫Ù╞ΣãÍ
--code-page=863|╖╥╫Ù╞ΣÂï
--code-page 865|╖╥╫Ø╞Σäï
EOF
expect 0 "" "$qxprint" --code-page 850 cp.prn
[ "$(cat out)" = "$(printf 'ÀÊÎØãõäï ☺\xc2\xa0|\n\f')" ] || fail "--code-page 850: '$(cat out)'"

# Every option does the same before the input name and after it (and around the other
# options); each fixture is one the option changes. --help and --version answer
# wherever they stand.
printf '\x1b3\x24a\r\nb\r\nc\r\nd\r\n' >spacing.prn
while IFS='|' read -r status options args; do
  # shellcheck disable=SC2086 # the words of the table
  anywhere "$status" "$options" "$qxprint" $args
done <<EOF
0|-o out.pdf|$work/doc.prn
0|-oout.txt|$work/doc.prn
0|--output out.html|$work/doc.prn
0|--output=out.ans|$work/doc.prn
0|--format html|$work/doc.prn
0|--format=ansi|$work/doc.prn
0|--paper 5x7|--format=pdf $work/doc.prn
0|--left 2in|--format=pdf $work/doc.prn
0|--top=1in|--format=pdf $work/doc.prn
0|--font NoSuchFamily|--format=pdf $work/doc.prn
0|--code-page 850|$work/cp.prn
0|--code-page=852|--format=pdf $work/cp.prn
0|--form-length 2in|$work/long.prn
0|--cpi 12|$work/wide.prn
0|--lpi=8|$work/long.prn
0|--pins 9|$work/spacing.prn
0|--auto-lf|$work/cr.prn
0|--color|--format=ansi $work/long.prn
0|--colour=always|--format=ansi $work/long.prn
2|--strict -o out.txt|$work/odd.prn
0|--help|$work/doc.prn
0|--version|$work/doc.prn
2|--bogus|$work/doc.prn
EOF

# "--" ends the options: a file named like one is read; "-" stays standard input.
cp doc.prn ./-o && cp doc.prn ./--strict || fail "copies"
expect 0 "" "$qxprint" doc.prn
cp out by-name
for name in -o --strict -; do
  setsid -w "$qxprint" --format=text -- "$name" <doc.prn >out 2>err || fail "-- $name: $(cat err)"
  cmp -s out by-name || fail "-- $name reads differently"
done

# A wrong command line: the message and the Try line, status 2, nothing written.
while IFS='|' read -r message args; do
  # shellcheck disable=SC2086 # the words of the table
  wrong_line "$message" "$qxprint" $args
done <<EOF
unrecognized option '--bogus'|$work/doc.prn -o out.txt --bogus
invalid option -- 'x'|-x $work/doc.prn -o out.txt
option requires an argument -- 'o'|$work/doc.prn -o
option '--cpi' requires an argument|$work/doc.prn -o out.txt --cpi
option '--strict' doesn't allow an argument|--strict=1 $work/doc.prn -o out.txt
extra operand 'b.prn'|$work/doc.prn b.prn -o out.txt
--format: 'doc' is not pdf, ansi, text or html|--format doc $work/doc.prn -o out.txt
--paper: 'b99x' is neither a paper name (a4, letter, legal, ...) nor a size WxH|$work/doc.prn -o out.pdf --paper b99x
--cpi: '11' is not 10, 12, 15, 17 or 20|$work/doc.prn --cpi=11 -o out.txt
--lpi: '7' is not a number of lines per inch that divides 360 (6, 8, ...)|$work/doc.prn --lpi 7 -o out.txt
--pins: '8' is not 9 or 24|$work/doc.prn -o out.txt --pins 8
--form-length: '30in' is not a form length from 1/6 to 22 inches|--form-length 30in $work/doc.prn -o out.txt
--left: '2cm3' is not a length (like 11, 11in, 279mm, 792pt)|--left=2cm3 $work/doc.prn -o out.txt
--colour: 'yes' is not always, never or auto|$work/doc.prn --colour=yes -o out.txt
--output: '' is not a file name|$work/doc.prn --output=
--code-page: '999' is not a printer code page the C library converts (437, 850, 852, 860, 863, 865, ...)|$work/doc.prn --code-page 999 -o out.txt
--code-page: 'cp850' is not a printer code page the C library converts (437, 850, 852, 860, 863, 865, ...)|--code-page=cp850 $work/doc.prn -o out.txt
--code-page: '932' is not a printer code page the C library converts (437, 850, 852, 860, 863, 865, ...)|$work/doc.prn -o out.pdf --code-page=932
option '--code-page' requires an argument|$work/doc.prn -o out.txt --code-page
EOF

# A 10 MB line wraps at the right margin, 80 characters a line, on its pages.
head -c "$long" /dev/zero | tr '\0' x >long-line.prn
expect 0 "$wrapped: long-line.prn: 1 line wrapped, on page 1, line 1" "$qxprint" long-line.prn
rows=$(((long + 79) / 80))
[ "$(wc -l <out)" = "$rows" ] || fail "the long line makes $(wc -l <out) lines, not $rows"
[ "$(tr -cd '\f' <out | wc -c)" = $(((rows + 65) / 66)) ] || fail "the long line's pages"

finish "qxprint command-line checks"
