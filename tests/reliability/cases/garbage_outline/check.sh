expect_err_prefixed qxdoc
expect_out_has $'1: One ()\r'
