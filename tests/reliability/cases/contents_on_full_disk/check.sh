expect_err "qxfmt: cannot write contents file: /dev/full: No space left on device"
expect_out_has "1. Start"
expect_final_page
