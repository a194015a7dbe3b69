# Every message on standard error names the source and line it is about, GNU style, and
# shows a document's control characters visibly instead of sending them to the terminal;
# a file that cannot be opened says why.
expect_status 0
expect_err "qxfmt: doc.txt:2: Unrecognized command: .xyz"
expect_err "qxfmt: part.txt:2: Unrecognized command: .hl 0 Bad level"
expect_err "qxfmt: doc.txt:4: Unrecognized command: .^[]0;retitled^G^[[2J"
expect_err "qxfmt: doc.txt:5: missing.txt file not found! (No such file or directory)"
expect_err "qxfmt: doc.txt:6: File Not FOUND (nothere.prn: No such file or directory)"
[[ $(wc -l <err) == 5 ]] || fail "standard error has other lines: $(cat -v err)"
if LC_ALL=C grep -q $'\x1b' err; then fail "an escape reached standard error"; fi
expect_out_has "Last line."
