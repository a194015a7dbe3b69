blank 1
line ' '
line 'a       b'
line '12345678        X'
repeat x 240; printf '        yyyy\r\n'
repeat x 240; printf '\tyyyy\t\r\n'
blank 2   # 10 - 1 - 6 - 1
footer 1
ff; nl
