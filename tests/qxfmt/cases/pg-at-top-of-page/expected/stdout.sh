# '.pg' with nothing on the page: 10 - 1 - 0 - 1 = 8 line ends, the footer, a form feed;
# no top margin or header, since no line was written.
blank 8
footer 1
ff
blank 1
line ' '
line text
blank 5
footer 2
ff; nl
