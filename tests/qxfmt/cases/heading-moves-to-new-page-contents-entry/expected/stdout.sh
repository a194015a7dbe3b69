# Seven lines fill page 1 (no header line); the second heading does not fit and is
# the first line of page 2.
blank 1
line '1. First'
for x in a b c d e f; do line $x; done
footer 1
ff
blank 1
line '2. Second'
blank 6   # 10 - 1 - 2 - 1
footer 2
ff; nl
