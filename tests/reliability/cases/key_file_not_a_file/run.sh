# Key binding files that cannot be read: a folder, and a FIFO (the file is read with
# seeks, which a FIFO cannot take) count as missing.
make_topics QX.HLP
printf '5\n' >outline
mkdir folder
mkfifo pipe
for name in folder pipe; do
  RUN_ENV="QXKEY=$name" run qxdoc outline
  expect_status 0
  expect_no_err
  [[ $(head -1 out) == $'5: Five (Home)\r' ]] || fail "QXKEY=$name: $(head -1 out)"
done
