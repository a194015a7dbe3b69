# A help file cut short at every length of its first 64 bytes.
make_topics whole.hlp
for ((n = 0; n <= 64; n++)); do
  head -c "$n" whole.hlp >QX.HLP
  run qxdoc outline
  expect_status 0
  expect_err_prefixed qxdoc
  if ((n < 2)); then expect_err "qxdoc: Help not available"; fi
done
