# '.output' alone writes nothing; its text goes out as it is, with no line end, before
# the top margin of the page whose first line follows; it is not counted as a line.
printf '<init>'
blank 1
line ' '
line a
blank 5
footer 1
ff; nl
