# Code page 437: é 0x82, ß 0xE1, ─ 0xC4, Ü 0x9A, ü 0x81; the quotes, the arrow, the
# ellipsis and the euro sign as their nearest forms. The printer data keeps its bytes.
# Each include ends its page, so the second one follows an empty page.
blank 1
line $'Caf\x82, Stra\xe1e, \xc4\xc4 "quoted" ->'
line $'\x9aber...'
blank 5
footer 1
ff
printf 'Gr\x81\xe1e EUR\r\n'
blank 8
footer 2
ff; nl
blank 7
footer 3
ff
printf '\x1bE\x00\xc3\xa9\x1bF'
blank 8
footer 4
ff
blank 1
line 'again -> "'
blank 6
footer 5
ff; nl
