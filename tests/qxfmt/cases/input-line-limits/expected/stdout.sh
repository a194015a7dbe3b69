# The long line is read as 1023 characters of text, then '.pg' as a command line.
blank 1
line ' '
repeat a 1023; nl
blank 5
footer 1
ff
# The byte 0 ends its line; after the Ctrl-Z nothing is read.
blank 1
line ' '
line b
line c
blank 4   # 10 - 1 - 4 - 1
footer 2
ff; nl
