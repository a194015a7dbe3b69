# "include" of a folder, a vanished file, a FIFO and an unreadable file: a message,
# and the run goes on with the next line.
mkdir folder
mkfifo pipe
# Each message names the line and the file, and says why.
for name in folder gone.txt pipe "$(unreadable_name)"; do
  expect_goes_on include "$name"
  grep -qF "qxfmt: doc.txt:1: File Not FOUND ($name: " err || fail "include $name: $(cat err)"
done
