crlf <<'END_OF_OUTPUT'
5: Home (Home)
L1
L2

END_OF_OUTPUT
