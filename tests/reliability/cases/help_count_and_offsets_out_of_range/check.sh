expect_err_prefixed qxdoc
expect_out_has "Topics"
expect_out_has "200:  ()"
expect_err "qxdoc: Help not available"  # 99999 is past every topic number
