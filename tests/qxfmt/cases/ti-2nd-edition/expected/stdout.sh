# Header line 0 keeps its space; '.ti 1' disables line 1 again; '2nd edition' is line 2
# with one character skipped after the digits ('d edition'); '3  Top' keeps one of its
# spaces; '4x' enables line 4 with an empty text.
blank 1
line ' '
line 'd edition'
line ' Top'
line ''
line text
blank 2   # 10 - 1 - 6 - 1
footer 1
ff; nl
