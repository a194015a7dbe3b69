# "req" of a folder, a vanished file, a FIFO and an unreadable file: a message for
# what cannot be opened, and the run goes on with the next line.
mkdir folder
mkfifo pipe
expect_goes_on req folder
expect_err "qxfmt: folder file not found!"
expect_goes_on req gone.txt
expect_err "qxfmt: gone.txt file not found!"
expect_goes_on req pipe  # no writer: an empty source
expect_no_err
locked=$(unreadable_name)
expect_goes_on req "$locked"
expect_err "qxfmt: $locked file not found!"
# Devices named by a document are no files: /dev/zero never ends, /dev/tty would wait
# for lines no one types. Each is refused with a message, and the run goes on; an
# include of one copies nothing. (Headless runs have no terminal to open as /dev/tty,
# so it is not tried here.)
for device in /dev/zero /dev/urandom /dev/null; do
  expect_goes_on req "$device"
  expect_err "qxfmt: Not a file: $device"
  expect_goes_on include "$device"
  expect_err "qxfmt: File Not FOUND"
done
