# '.fm 3,3,3,3' is top margin 3 and zeros (a comma ends a field and is not skipped);
# '.sp 65537' is single spacing again (low 16 bits: 1); '.ti,Top' skips the comma as
# its one separator; '.HL' is "hl"; '.  pg' and '.pg,x' are both "pg"; ' .pg' is text.
# A line fits while page_lines < 10 - 0 - 0 - 1 = 9.
blank 3
line Top
line '1. Intro'
blank 4   # 10 - 0 - 5 - 1
footer 1
ff
blank 9   # '.pg,x' on an empty page: 10 - 0 - 0 - 1
footer 2
ff
blank 3
line Top
line x
line ' .pg'
blank 3   # 10 - 0 - 6 - 1
footer 3
ff; nl
