expect_err "qxfmt: cannot write contents file /dev/full"
expect_out_has "1. Start"
expect_final_page
