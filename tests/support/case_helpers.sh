# Helpers of the whole-program cases, at hand in every script of a case (setup.sh,
# expected/*.sh, check.sh, run.sh).

# --- Spelling out an expected printer stream: every line of the stream ends with
# CR LF; pages end with a form feed.

nl() { printf '\r\n'; }                 # one line end
line() { printf '%s\r\n' "$1"; }        # a line of text and its line end
ff() { printf '\f'; }                   # the form feed that ends a page
blank() {                               # n blank lines
  local i
  for ((i = 0; i < $1; i++)); do printf '\r\n'; done
}
footer() { printf '%31s%s\r\n' '' "$1"; }  # the initial footer line: 31 spaces, the page number
repeat() {                              # a character n times, no line end
  local i
  for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done
}
crlf() { sed 's/$/\r/'; }               # the lines of standard input with CR LF ends

# --- Running a program and checking what it did, for cases that run it themselves
# (run.sh) or check more than whole files (check.sh).
#
#   run qxfmt doc.txt        # status in $status, output in out, standard error in err
#   expect_status 0
#   expect_err "qxfmt: doc.txt file not found!"   # one exact line of standard error
#   expect_no_err
#   expect_final_page        # the output ends with the last page's form feed and CR LF
#
# Every run goes through `setsid -w` (no controlling terminal: headless) and a time
# limit, with the data file variables unset (RUN_ENV="QXKEY=..." sets some) and
# standard input on /dev/null (STDIN=FILE gives another). RUN_AS="setpriv ..." runs the
# program through that command.

run_limit=${RUN_LIMIT:-20}

fail() {
  echo "FAIL: $*" >&2
  if [[ -f err ]]; then
    echo "--- standard error:" >&2
    head -c 2000 err >&2
  fi
  exit 1
}

run() {
  local program=$1
  shift
  local path
  case $program in
    qxfmt) path=$QXFMT ;;
    qxdoc) path=$QXDOC ;;
    *) fail "unknown program $program" ;;
  esac
  status=0
  setsid -w timeout "$run_limit" env -u QXFNT -u QXDIR -u QXKEY ${RUN_ENV:-} ${RUN_AS:-} "$path" "$@" \
    <"${STDIN:-/dev/null}" >"${OUT:-out}" 2>err || status=$?
  if ((status == 124)); then fail "$program $* did not end within $run_limit s"; fi
  if ((status > 128)); then fail "$program $* was killed by signal $((status - 128))"; fi
}

expect_status() {
  ((status == $1)) || fail "exit status $status, expected $1"
}

expect_err() {
  grep -qxF -- "$1" err || fail "standard error lacks the line: $1"
}

# A line of standard error "PROGRAM: SOURCE:LINE: MESSAGE", for some source and line.
expect_err_placed() {  # program message
  awk -v p="$1: " -v m="$2" 'index($0, p) == 1 {
      rest = substr($0, length(p) + 1)
      if (match(rest, /^[^:]+:[0-9]+: /) && substr(rest, RLENGTH + 1) == m) found = 1
    } END { exit !found }' err || fail "standard error lacks the line: $1: SOURCE:LINE: $2"
}

expect_no_err() {
  [[ ! -s err ]] || fail "standard error is not empty"
}

# Every line of standard error is one of the program's own one-line reports.
expect_err_prefixed() {
  if grep -qv "^$1: " err; then fail "standard error has lines that are not $1 reports"; fi
}

expect_final_page() {
  [[ $(tail -c 3 "${1:-out}" | od -An -tx1 | tr -d ' \n') == 0c0d0a ]] ||
    fail "the output does not end with the last page (form feed, CR LF)"
}

expect_out_has() {
  grep -qaF -- "$1" "${2:-out}" || fail "the output lacks: $1"
}

count_lines() {
  grep -caxF -- "$1" "${2:-out}" || true
}

# A help file in the documented layout from lines "NUMBER TITLE|LINE|LINE...", topics
# numbered from 0 in order.
make_help_file() {
  python3 -c '
import struct, sys
topics = [line.rstrip("\n").split("|") for line in sys.stdin]
text_start = 2 + 29 * len(topics)
index, text = b"", b""
for entries in topics:
    blobs = [e.encode("latin-1") for e in entries]
    lengths = bytes([len(b) for b in blobs]) + b"\xff" * (25 - len(blobs))
    index += struct.pack("<I", text_start + len(text)) + lengths
    text += b"".join(blobs)
open(sys.argv[1], "wb").write(struct.pack("<h", len(topics)) + index + text)' "$1"
}

root_user() { [[ $(id -u) == 0 ]]; }

# --- Inputs and checks that several bad-input cases share.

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

# expect_no_document NAME REASON: a document that cannot be opened. The run reports it
# with the reason, writes the one empty page of a document with no lines, and ends
# with status 1.
expect_no_document() {
  run qxfmt "$1"
  expect_status 1
  expect_err "qxfmt: cannot open document: $1: $2"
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

# Six topics and an outline that names them, the last one and some beyond.
make_topics() {
  printf '%s\n' 'About' 'One|line 1' 'Two' 'Three|a|b|c' 'Four|x' 'Five' | make_help_file "$1"
  printf '.Topics\n0\n1\n4\n6\n200\n32766\n32767\n99999\n' >outline
}

make_long_document() {
  python3 -c 'print("\n".join("line %d" % i for i in range(20000)))' >doc.txt
}

# Long enough to be written as Markdown or HTML in several parts: headings, marked
# words and paragraphs.
make_long_structured_document() {
  python3 -c '
print(".bold * +")
for i in range(60000):
    print(".hl 1 Part %d" % i if i % 50 == 0 else "" if i % 7 == 0 else "line %d with *some* words" % i)
' >structured.txt
}

make_generator_files() {
  printf '%s\n' 'About|a line' 'One|line 1' | make_help_file QX.HLP
  python3 -c 'print("\n".join(str(i % 2) for i in range(20000)))' >outline
}
