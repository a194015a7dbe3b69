# The left margin goes before header, text and footer lines, not before the blank
# lines of margins and fills.
blank 1
line '      '      # 5 spaces, then the header text ' '
line '     '       # the empty text line
line '     x'
blank 4          # 10 - 1 - 4 - 1
printf '%5s' ''; footer 1   # the footer line gets the margin too
ff; nl
