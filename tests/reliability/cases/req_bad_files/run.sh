# "req" of a folder, a vanished file, a FIFO and an unreadable file: a message for
# what cannot be opened, and the run goes on with the next line.
mkdir folder
mkfifo pipe
expect_goes_on req folder
expect_err "qxfmt: doc.txt:1: folder file not found! (Is a directory)"
expect_goes_on req gone.txt
expect_err "qxfmt: doc.txt:1: gone.txt file not found! (No such file or directory)"
expect_goes_on req pipe  # no writer: an empty source
expect_no_err
locked=$(unreadable_name)
expect_goes_on req "$locked"
grep -qF "qxfmt: doc.txt:1: $locked file not found! (" err || fail "req $locked: $(cat err)"
# Devices named by a document are no files: /dev/zero never ends, /dev/tty would wait
# for lines no one types. Each is refused with a message, and the run goes on; an
# include of one copies nothing. (Headless runs have no terminal to open as /dev/tty,
# so it is not tried here.)
for device in /dev/zero /dev/urandom /dev/null; do
  expect_goes_on req "$device"
  expect_err "qxfmt: doc.txt:1: Not a file: $device"
  expect_goes_on include "$device"
  expect_err_placed qxfmt "File Not FOUND ($device: Not a file)"
done
