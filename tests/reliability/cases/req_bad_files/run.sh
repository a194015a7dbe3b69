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
