# '.ps 10' and '.fm 1 0 0 1': a line fits while page_lines < 10 - 0 - 1 - 1 = 8.
# Top margin and header take 2 lines, so six text lines fill page 1 exactly; the
# seventh ends it with 10 - 1 - 8 - 1 = 0 line ends before the footer.
blank 1
line ' '
for i in 1 2 3 4 5 6; do line $i; done
footer 1
ff
blank 1
line ' '
line 7
blank 5   # 10 - 1 - 3 - 1
footer 2
ff; nl
