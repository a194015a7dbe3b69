crlf <<'END_OF_OUTPUT'
61: Options (^A)
Options line 1
Options line 2
Options line 3
Options line 4
Options line 5
Options line 6
Options line 7
Options line 8
Options line 9
Options line 10
Options line 11
Options line 12
Options line 13
Options line 14
Options line 15
Options line 16
Options line 17
Options line 18
Options line 19
Options line 20
Options line 21
Options line 22
Options line 23

END_OF_OUTPUT
