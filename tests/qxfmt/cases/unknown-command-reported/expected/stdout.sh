# The reported commands change nothing: no margin, single spacing, header line 0 as it
# was, and the first heading is still number 1.
blank 1
line ' '
line x
line '1. A'
blank 4   # 10 - 1 - 4 - 1
footer 1
ff; nl
