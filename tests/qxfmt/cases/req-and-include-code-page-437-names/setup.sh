# Host names are UTF-8: über.txt and Straße/été.txt. The document is code page 437 and
# names them as its own bytes (0x81 is ü, 0xE1 ß, 0x82 é).
printf 'nested from \\x81ber\n' >"$(printf '\xc3\xbcber.txt')"
mkdir "$(printf 'Stra\xc3\x9fe')"
printf 'copied\n' >"$(printf 'Stra\xc3\x9fe/\xc3\xa9t\xc3\xa9.txt')"
printf '.ps 10\n.fm 1 0 0 1\n.ti\n.req \x81BER.TXT\n.include stra\xe1e\\\x82t\x82.txt\nafter\n' >doc.txt
