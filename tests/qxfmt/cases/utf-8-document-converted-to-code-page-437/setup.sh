# A document in UTF-8 (auto decides so), with a nested source and an included text file
# in UTF-8 and an included file of printer data (ESC codes, a NUL byte and two bytes
# that would read as UTF-8 é), which is copied unchanged.
printf '.ps 10\n.fm 1 0 0 1\n.ti\nCaf\xc3\xa9, Stra\xc3\x9fe, \xe2\x94\x80\xe2\x94\x80 \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x86\x92\n.req nested.req\n.include inc.txt\n.include data.prn\nagain \xe2\x86\x92 \xe2\x80\x9c\n' >doc.txt
printf '\xc3\x9cber\xe2\x80\xa6\n' >nested.req
printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x82\xac\n' >inc.txt
printf '\x1bE\x00\xc3\xa9\x1bF' >data.prn
