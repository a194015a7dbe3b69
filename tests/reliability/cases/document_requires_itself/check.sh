expect_err "qxfmt: self.txt:1: Too many nested files: self.txt"
[[ $(grep -c . err) == 1 ]] || fail "more than one report"
[[ $(count_lines $'line\r') == 26 ]] || fail "$(count_lines $'line\r') lines, expected 26"
