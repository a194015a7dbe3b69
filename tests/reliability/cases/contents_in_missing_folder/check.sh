expect_out_has "1. Start"
[[ ! -e nowhere ]] || fail "a folder was made"
