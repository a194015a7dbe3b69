# Initial settings: top margin 2, header line 0 (one space), header gap 2, the text on
# line 6; then 66 - 2 - 6 - 1 = 57 line ends, so the footer is line 64.
blank 2
line ' '
blank 2
line Hello
blank 57
footer 1
ff; nl
