# qx.fnt (found in the current directory): 7 = ESC E / ESC F (tab separated),
# 3 = ESC - 1 / ESC - 0 (spaces after a comma), 45 = '<' / '>'.
blank 1
printf '\033Ebold\033F\r\n'
line gone
printf '\033-\001under\r\n'
printf 'line\033-\000\r\n'            # the byte 0 of the code is written like any other
printf '\033E      B\033F\r\n'        # tab at column 2: six spaces
# '~@7~' marked up is '@-7-'; '@' with selector '-' (45) gives '<'.
line '<7-'
blank 1   # 10 - 1 - 7 - 1
footer 1
ff; nl
