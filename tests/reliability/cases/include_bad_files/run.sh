# "include" of a folder, a vanished file, a FIFO and an unreadable file: a message,
# and the run goes on with the next line.
mkdir folder
mkfifo pipe
for name in folder gone.txt pipe "$(unreadable_name)"; do
  expect_goes_on include "$name"
  expect_err "qxfmt: File Not FOUND"
done
