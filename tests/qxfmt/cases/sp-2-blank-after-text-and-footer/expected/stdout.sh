# '.sp 2': one blank line after each text and footer line, none after header lines.
# The page-full test counts it: after c page_lines is 8, and 8 <= 8 + 1 ends the page
# for d.
blank 1
line ' '
line a; nl
line b; nl
line c; nl
footer 1; nl
ff
blank 1
line ' '
line d; nl
blank 4          # 10 - 1 - 4 - 1
footer 2; nl
ff; nl
