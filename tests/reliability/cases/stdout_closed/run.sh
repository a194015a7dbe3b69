# Standard output closed: the programs put it on /dev/null and run as usual.
make_long_document
status=0
setsid -w timeout "$run_limit" env -u QXFNT "$QXFMT" doc.txt </dev/null >&- 2>err ||
  status=$?
expect_status 0
expect_no_err
