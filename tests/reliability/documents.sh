# Bad documents and bad files named by documents.

# Bytes of every value but Ctrl-Z (which ends a text file): lines of any length, NUL
# bytes, command lines of garbage. Every line is handled; the run ends normally.
case_garbage_document() {
  python3 -c '
import random, sys
sys.stdout.buffer.write(random.Random(7).randbytes(200000).replace(b"\x1a", b"\x1b"))' >doc.bin
  run qxfmt doc.bin
  expect_status 0
  expect_err_prefixed qxfmt
  expect_final_page
}

# Garbage and a 10 MB line as an outline: every line is a dot line or names a topic.
case_garbage_outline() {
  printf '%s\n' 'About|a line' 'One|line 1' | make_help_file QX.HLP
  python3 -c '
import random, sys
sys.stdout.buffer.write(random.Random(5).randbytes(100000).replace(b"\x1a", b"\x1b"))' >outline
  head -c 10000000 /dev/zero | tr '\0' 1 >>outline
  run qxdoc outline
  expect_status 0
  expect_err_prefixed qxdoc
  expect_out_has $'1: One ()\r'
}

# A 10 MB line with no line feed arrives as pieces of 1023 characters; nothing is lost.
case_ten_megabyte_line() {
  head -c 10000000 /dev/zero | tr '\0' x >doc.txt
  run qxfmt doc.txt
  expect_status 0
  expect_no_err
  local full
  full=$(count_lines "$(head -c 1023 doc.txt)"$'\r')
  ((full == 9775)) || fail "$full full pieces of 1023 characters, expected 9775"
  expect_out_has "$(head -c 175 doc.txt)"$'\r'
  expect_final_page
}

# Every character of a 1023-character line inside a bs/be stretch with two 255-byte
# sequences: the line is written whole, 512 bytes for each character.
case_markup_every_character() {
  local first second
  first=$(head -c 255 /dev/zero | tr '\0' F)
  second=$(head -c 255 /dev/zero | tr '\0' S)
  {
    printf '.bs ^ %s\n.be ^ %s\n^\n' "$first" "$second"
    head -c 1023 /dev/zero | tr '\0' x
    printf '\n'
  } >doc.txt
  run qxfmt doc.txt
  expect_status 0
  expect_no_err
  local want
  want=$(python3 -c "print('x' + 'F' * 255 + 'x' + 'S' * 255, end='')")
  python3 - "$want" <<'PY' || fail "the marked-up line is not 1023 decorated characters"
import sys
want = sys.argv[1].encode() * 1023 + b"\r\n"
sys.exit(0 if want in open("out", "rb").read() else 1)
PY
}

# The three markups stacked on one 1023-character line would grow it to 34 GB; the
# line keeps markup up to 4 MiB, the rest of it goes out unmarked with a message, and
# the run goes on.
case_markup_stacked() {
  local seq
  seq=$(head -c 255 /dev/zero | tr '\0' s)
  {
    printf '.bs ^ %s\n.be ^ %s\n.bold * %s\n.ul ~ %s\n~\n*\n^' "$seq" "$seq" "$seq" "$seq"
    head -c 1022 /dev/zero | tr '\0' x
    printf '\n.bs\n.bold\n.ul\nafter\n'
  } >doc.txt
  run qxfmt doc.txt
  expect_status 0
  expect_err "qxfmt: Line too long for markup"
  [[ $(grep -c . err) == 1 ]] || fail "more than one report"
  local size
  size=$(wc -c <out)
  ((size > 4 << 20 && size < 5 << 20)) || fail "$size bytes of output, expected a 4 MiB line"
  [[ $(count_lines $'after\r') == 1 ]] || fail "the line after the long one is missing"
  expect_final_page
}

# A document that requires itself: 25 nested sources, then the 26-source limit stops
# it with a message that names the file; every level goes on after its "req".
case_document_requires_itself() {
  printf '.req self.txt\nline\n' >self.txt
  run qxfmt self.txt
  expect_status 0
  expect_err "qxfmt: Too many nested files: self.txt"
  [[ $(grep -c . err) == 1 ]] || fail "more than one report"
  [[ $(count_lines $'line\r') == 26 ]] || fail "$(count_lines $'line\r') lines, expected 26"
}

# A document that cannot be opened: the run reports it with the reason, writes the one
# empty page of a document with no lines, and ends with status 1.
expect_no_document() {
  run qxfmt "$1"
  expect_status 1
  expect_err "qxfmt: cannot open document: $1: $2"
  expect_final_page
}

case_document_is_directory() {
  mkdir folder
  expect_no_document folder "Is a directory"
}

case_document_vanished() {
  expect_no_document gone.txt "No such file or directory"
}

# An unreadable file's name. As root every file is readable, so the name runs through
# a plain file instead.
unreadable_name() {
  if root_user; then
    printf 'x\n' >plain.txt
    echo plain.txt/doc.txt
  else
    printf 'x\n' >locked.txt
    chmod 000 locked.txt
    echo locked.txt
  fi
}

case_document_unreadable() {
  if root_user; then
    expect_no_document "$(unreadable_name)" "Not a directory"
  else
    expect_no_document "$(unreadable_name)" "Permission denied"
  fi
}

# A FIFO with no writer reads as an empty document.
case_document_is_fifo() {
  mkfifo pipe
  run qxfmt pipe
  expect_status 0
  expect_no_err
  expect_final_page
}

# "req" and "include" of a folder, a FIFO and a vanished file: a message for what
# cannot be opened, and the run goes on with the next line.
expect_goes_on() {
  printf '.%s %s\nafter\n' "$1" "$2" >doc.txt
  run qxfmt doc.txt
  expect_status 0
  [[ $(count_lines $'after\r') == 1 ]] || fail "the line after .$1 $2 is missing"
  expect_final_page
}

case_req_bad_files() {
  mkdir folder
  mkfifo pipe
  expect_goes_on req folder
  expect_err "qxfmt: folder file not found!"
  expect_goes_on req gone.txt
  expect_err "qxfmt: gone.txt file not found!"
  expect_goes_on req pipe  # no writer: an empty source
  expect_no_err
  local locked
  locked=$(unreadable_name)
  expect_goes_on req "$locked"
  expect_err "qxfmt: $locked file not found!"
}

case_include_bad_files() {
  mkdir folder
  mkfifo pipe
  for name in folder gone.txt pipe "$(unreadable_name)"; do
    expect_goes_on include "$name"
    expect_err "qxfmt: File Not FOUND"
  done
}

# A contents file that cannot be created is dropped without a word, as designed; the
# formatted output is complete.
case_contents_in_missing_folder() {
  printf '.file nowhere/toc.txt\n.hl 1 Start\nafter\n' >doc.txt
  run qxfmt doc.txt
  expect_status 0
  expect_no_err
  expect_out_has "1. Start"
  [[ ! -e nowhere ]] || fail "a folder was made"
}

# A FIFO with no reader cannot take a contents file: no wait for one.
case_contents_is_fifo() {
  mkfifo pipe
  printf '.file pipe\n.hl 1 Start\nafter\n' >doc.txt
  run qxfmt doc.txt
  expect_status 0
  expect_out_has "1. Start"
}

# A contents file on a full disk: the entries are lost, so the run says so and ends
# with status 3, after writing all of the formatted output.
case_contents_on_full_disk() {
  printf '.file /dev/full\n.hl 1 Start\nafter\n' >doc.txt
  run qxfmt doc.txt
  expect_status 3
  expect_err "qxfmt: cannot write contents file /dev/full"
  expect_out_has "1. Start"
  expect_final_page
}
