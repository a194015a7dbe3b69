# missing.bin does not open: nothing is written and no page ends.
# Each include ends the page before and after the copy; with page_lines 0 a page end is
# 10 - 1 - 0 - 1 = 8 line ends, the footer, a form feed.
blank 8; footer 1; ff
# full.bin: its one chunk is full and written whole, form feed included; the next read
# is empty.
repeat A 4095; ff
blank 8; footer 2; ff
blank 8; footer 3; ff
# short.txt: the short last chunk loses its final form feed; its line feed goes out as
# CR LF.
printf 'short\r\n'
blank 8; footer 4; ff
# End of run: one more page of blank lines and the footer.
blank 8; footer 5
ff; nl
