# '.ps 12', no header line: nine lines fit (page_lines 1 to 9).
blank 1
line '1. Introduction'
line '1.1. Scope'
line '1.2. Terms'
line '2. Design'
line '2.0.1. Detail'     # level 2 was reset to 0 by '2. Design'
line '5. Five'           # '.nmlv 1 4'
line '1. apples'         # list numbers do not depend on headings
line '2. pears'
line '1.'                # after '.ls', an entry with no text is the number alone
footer 1                 # 12 - 1 - 10 - 1 = 0 line ends before it
ff; nl
