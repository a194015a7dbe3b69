expect_out_has "1. Start"
