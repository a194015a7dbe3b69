#!/usr/bin/env bash
# qxfmt -T pdf against the pipe it stands for: the same bytes as
# `qxfmt DOC | qxprint --format pdf`, with and without a code page and a fixed date;
# -o written whole or not at all; standard output on a terminal refused before the
# document is read; a failed write gives status 3 and leaves no file.
# Usage: pdf_test.sh QXFMT QXPRINT WORKDIR
set -u
qxfmt=$1
qxprint=$2
work=$3
. "$(dirname "$0")/../support/command_checks.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
exec </dev/null
unset QXFNT QXDIR QXKEY SOURCE_DATE_EPOCH

# Three pages with headings, bold, underline and a letter whose byte differs between
# code pages 437 and 850 (ø: 0x9B in 850, ¢ there in 437).
{
  printf '.ti Report\n.fo 0                               Page #\n.file doc.toc\n'
  printf '.bold ^\n.ul ~ _\n.hl 1 First part\n'
  printf 'A line with ^bold words^ and ~underlined words~; Søren.\n'
  for i in $(seq 1 150); do printf 'Line %d of the report.\n' "$i"; done
  printf '.hl 1 Second part\nThe ^end^.\n'
} >doc.txt

# The pipe and -T pdf, to standard output and with -o: one file of bytes, and the
# same contents file as the printer run's. In code page 437 the ø is a '?', said.
while IFS='|' read -r code_page epoch note; do
  options=()
  [ -n "$code_page" ] && options=(--code-page "$code_page")
  what="-T pdf ${options[*]} (SOURCE_DATE_EPOCH '$epoch')"
  export SOURCE_DATE_EPOCH=$epoch
  rm -f doc.toc
  setsid -w "$qxfmt" --batch "${options[@]}" doc.txt 2>err | setsid -w "$qxprint" \
    "${options[@]}" --format pdf -o piped.pdf 2>>err || fail "$what: the pipe failed: $(cat err)"
  mv doc.toc piped.toc
  expect 0 "$note" "$qxfmt" --batch -T pdf "${options[@]}" doc.txt
  cmp -s out piped.pdf || fail "$what: standard output differs from the pipe's"
  cmp -s doc.toc piped.toc || fail "$what: the contents file differs from the printer run's"
  expect 0 "$note" "$qxfmt" --batch "${options[@]}" doc.txt -T pdf -o named.pdf
  cmp -s named.pdf piped.pdf || fail "$what: -o differs from the pipe"
  [ ! -s out ] || fail "$what -o: wrote to standard output"
  mv piped.pdf "piped-${code_page:-437}.pdf"
done <<'ROWS'
||^qxfmt: not in code page 437: doc.txt:7:51: 'ø' (U+00F8) written as '?'$
850|1700000000|
ROWS
unset SOURCE_DATE_EPOCH
if command -v pdfinfo >/dev/null; then
  pages=$(pdfinfo piped-850.pdf | sed -n 's/^Pages: *//p')
  [ "$pages" = 3 ] || fail "the document is $pages pages, not 3"
fi

# A line wider than the printer's: said on standard error as qxprint says it, and the
# PDF written all the same, as the pipe writes it.
printf 'Short.\n%0100d\n' 0 >wide.txt
"$qxfmt" --batch wide.txt 2>/dev/null | "$qxprint" --format pdf -o wide-piped.pdf 2>/dev/null
expect 0 "^qxfmt: lines wider than the printable line: the printer stream of wide.txt: 1 line wrapped" \
  "$qxfmt" --batch -T pdf wide.txt -o wide.pdf
[ "$(wc -l <err)" = 1 ] || fail "wide.txt: standard error: $(cat err)"
cmp -s wide.pdf wide-piped.pdf || fail "wide.txt: -T pdf differs from the pipe"

# -o is written whole or not at all: a run without a document leaves the file as it
# was, and so does a failed write (status 3, no contents file either).
mkdir -p failed && cd failed || exit 1
cp ../doc.txt .
printf 'old\n' >kept.pdf
expect 1 "cannot open document: missing.txt" "$qxfmt" --batch -T pdf missing.txt -o kept.pdf
[ "$(cat kept.pdf)" = old ] || fail "a run without a document replaced -o's file"
# As root the full device is a node of the test's own (see output-option).
full=/dev/full
if [ "$(id -u)" = 0 ] && mknod -m 666 ../full-device c 1 7 2>/dev/null &&
  (: >../full-device) 2>/dev/null; then
  full=../full-device
fi
expect 3 "^qxfmt: cannot write: standard output: No space left on device$" \
  "$qxfmt" --batch -T pdf doc.txt -o "$full"
setsid -w "$qxfmt" --batch -T pdf doc.txt >/dev/full 2>err
status=$?
[ "$status" = 3 ] || fail ">/dev/full: status $status"
grep -qx 'qxfmt: cannot write: standard output: No space left on device' err ||
  fail ">/dev/full: standard error: $(cat err)"
[ "$(ls -A | tr '\n' ' ')" = "doc.txt err kept.pdf out " ] ||
  fail "failed runs left files behind: $(ls -A)"
# A file system that fills up while the PDF is written: status 3, and neither the file
# nor a temporary left there. (A small tmpfs in a mount namespace of the test's own;
# where none can be made this part is skipped and says so.)
mkdir full
cat >inside.sh <<INSIDE
set -u
mount -t tmpfs -o size=8k tmpfs full || exit 77
"$qxfmt" --batch -T pdf doc.txt -o full/doc.pdf >/dev/null 2>full.err
echo \$? >full.status
ls -A full >full.left
INSIDE
if setsid -w timeout 60 unshare -m --propagation private bash inside.sh 2>/dev/null; then
  [ "$(cat full.status)" = 3 ] || fail "full file system: status $(cat full.status): $(cat full.err)"
  [ ! -s full.left ] || fail "full file system: left $(cat full.left)"
else
  echo "skipped: no mount namespace with a tmpfs here"
fi
cd .. || exit 1

# On a terminal (a pty of script's), standard output is refused with status 1 before
# anything is read: the document is standard input, the terminal, which nothing types
# on. With -o the terminal is no matter.
if command -v script >/dev/null; then
  mkdir -p terminal && cd terminal || exit 1
  cp ../doc.txt .
  while IFS='|' read -r args want; do
    rm -f doc.toc
    setsid -w timeout 20 script -qec "$qxfmt --batch -T pdf $args; echo \"status \$?\"" \
      /dev/null </dev/null >typescript 2>&1
    tr -d '\r' <typescript >seen
    grep -qx "status $want" seen || fail "terminal, $args: $(cat seen)"
    if [ "$want" = 1 ]; then
      grep -qx 'qxfmt: PDF is binary: name a file with -o, or send it into a pipe' seen ||
        fail "terminal, $args: no refusal: $(cat seen)"
      [ ! -e doc.toc ] || fail "terminal, $args: the document was read"
    fi
  done <<'ROWS'
-|1
doc.txt -o -|1
doc.txt -o doc.pdf|0
ROWS
  cmp -s doc.pdf ../piped-437.pdf || fail "terminal, -o doc.pdf: not the pipe's bytes"
  cd .. || exit 1
else
  echo "skipped: the terminal cases need script (util-linux)"
fi

finish "qxfmt -T pdf checks"
