# No lines: the last page alone, with no header lines (they come only above a text
# line): 66 - 2 - 0 - 1 = 63 line ends, the footer line with page 1, form feed, line end.
blank 63
footer 1
ff; nl
