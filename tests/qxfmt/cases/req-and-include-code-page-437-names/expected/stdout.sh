# The nested source and the included file are found by the UTF-8 reading of their
# names; the include stands on pages of its own.
blank 1
line 'nested from \x81ber'
blank 6
footer 1
ff
line 'copied'
blank 8
footer 2
ff
blank 1
line 'after'
blank 6
footer 3
ff; nl
