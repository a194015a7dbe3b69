expect_err "qxfmt: cannot write contents file: $(cat device-name): No space left on device"
[[ $(cat device-name) == /dev/full || -c full-device ]] || fail "the device node was replaced"
expect_out_has "1. Start"
expect_final_page
