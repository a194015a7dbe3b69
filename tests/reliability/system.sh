# Faults of the system around the programs: standard output full or gone, standard
# streams closed.

make_long_document() {
  python3 -c 'print("\n".join("line %d" % i for i in range(20000)))' >doc.txt
}

make_generator_files() {
  printf '%s\n' 'About|a line' 'One|line 1' | make_help_file QX.HLP
  python3 -c 'print("\n".join(str(i % 2) for i in range(20000)))' >outline
}

# Output that cannot be written: a message and status 3; the run is not reported as
# complete.
case_stdout_full() {
  make_long_document
  OUT=/dev/full run qxfmt doc.txt
  expect_status 3
  expect_err "qxfmt: cannot write: standard output: No space left on device"
  if grep -q "Formatting complete" err; then fail "reported as complete"; fi

  make_generator_files
  OUT=/dev/full run qxdoc outline
  expect_status 3
  expect_err "qxdoc: cannot write: standard output: No space left on device"
}

# A reader that goes away (head -c 100): a quiet end with status 3, no error messages.
expect_quiet_pipe_end() {
  local status_file=$1
  [[ $(cat "$status_file") == 3 ]] || fail "exit status $(cat "$status_file"), expected 3"
  expect_no_err
  [[ $(wc -c <head.out) == 100 ]] || fail "head did not get its 100 bytes"
}

case_stdout_closed_pipe() {
  make_long_document
  { st=0
    setsid -w timeout "$run_limit" env -u QXFNT "$QXFMT" doc.txt </dev/null 2>err || st=$?
    echo $st >fmt.status; } | head -c 100 >head.out
  expect_quiet_pipe_end fmt.status

  make_generator_files
  { st=0
    setsid -w timeout "$run_limit" env -u QXDIR -u QXKEY "$QXDOC" outline </dev/null 2>err ||
      st=$?
    echo $st >doc.status; } | head -c 100 >head.out
  expect_quiet_pipe_end doc.status
}

# Standard input and standard error closed: the run needs neither and completes.
case_stdin_and_stderr_closed() {
  make_long_document
  status=0
  setsid -w timeout "$run_limit" env -u QXFNT "$QXFMT" doc.txt <&- 2>&- >out || status=$?
  expect_status 0
  expect_final_page
  [[ $(count_lines $'line 19999\r') == 1 ]] || fail "the output is not complete"

  make_generator_files
  status=0
  setsid -w timeout "$run_limit" env -u QXDIR -u QXKEY "$QXDOC" outline <&- 2>&- >out ||
    status=$?
  expect_status 0
  [[ $(count_lines $'0: About\r') == 10000 ]] || fail "the output is not complete"
}

# Standard output closed: the programs put it on /dev/null and run as usual.
case_stdout_closed() {
  make_long_document
  status=0
  setsid -w timeout "$run_limit" env -u QXFNT "$QXFMT" doc.txt </dev/null >&- 2>err ||
    status=$?
  expect_status 0
  expect_no_err
}
