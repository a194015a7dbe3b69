expect_err "qxfmt: doc.txt:7: Line too long for markup"
[[ $(grep -c . err) == 1 ]] || fail "more than one report"
size=$(wc -c <out)
((size > 4 << 20 && size < 5 << 20)) || fail "$size bytes of output, expected a 4 MiB line"
[[ $(count_lines $'after\r') == 1 ]] || fail "the line after the long one is missing"
expect_final_page
