# Helpers of the reliability cases: run a program with no controlling terminal and
# check its exit status, its standard error and its output.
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
