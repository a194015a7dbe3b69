# Standard input and standard error closed: the run needs neither and completes.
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
