expect_out_has $'\eEbold\eF'
