# Every "#" of a running line is the page number; footer lines come in order 0, 1.
blank 1
line 'Page 1 of the report'
line text
blank 5
footer 1
line 11
ff; nl
