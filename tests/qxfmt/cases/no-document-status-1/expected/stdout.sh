# No argument, and headless the prompt is cancelled: no document, yet the end of
# the run still writes its one page: 63 line ends, the footer line, form feed, line end.
blank 63
footer 1
ff; nl
