crlf <<'END_OF_OUTPUT'
Cursor keys
5: Home (Home)
L1
L2


END_OF_OUTPUT
