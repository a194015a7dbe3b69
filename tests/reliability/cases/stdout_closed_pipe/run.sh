# A reader that goes away (head -c 100): a quiet end with status 3, no error messages.
expect_quiet_pipe_end() {
  local status_file=$1
  [[ $(cat "$status_file") == 3 ]] || fail "exit status $(cat "$status_file"), expected 3"
  expect_no_err
  [[ $(wc -c <head.out) == 100 ]] || fail "head did not get its 100 bytes"
}

make_long_document
{ st=0
  setsid -w timeout "$run_limit" env -u QXFNT "$QXFMT" doc.txt </dev/null 2>err || st=$?
  echo $st >fmt.status; } | head -c 100 >head.out
expect_quiet_pipe_end fmt.status

make_long_structured_document
for format in markdown html; do
  { st=0
    setsid -w timeout "$run_limit" env -u QXFNT "$QXFMT" structured.txt -T "$format" \
      </dev/null 2>err || st=$?
    echo $st >fmt.status; } | head -c 100 >head.out
  expect_quiet_pipe_end fmt.status
done

make_generator_files
{ st=0
  setsid -w timeout "$run_limit" env -u QXDIR -u QXKEY "$QXDOC" outline </dev/null 2>err ||
    st=$?
  echo $st >doc.status; } | head -c 100 >head.out
expect_quiet_pipe_end doc.status
