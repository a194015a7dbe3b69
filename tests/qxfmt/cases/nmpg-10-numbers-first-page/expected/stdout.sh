# '.nmpg 10' before the first text line: the first page is 10 in header and footer,
# the next one 11.
blank 1
line 10
line a
blank 5
footer 10
ff
blank 1
line 11
line b
blank 5
footer 11
ff; nl
