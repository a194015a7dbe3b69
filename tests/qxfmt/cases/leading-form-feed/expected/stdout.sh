# A text line that starts with a form feed ends the page and is otherwise lost; a form
# feed later in a line is written like any other byte.
blank 1
line ' '
line a
blank 5
footer 1
ff
blank 1
line ' '
printf 'b\fc\r\n'
blank 5
footer 2
ff; nl
