crlf <<'END_OF_OUTPUT'
21: Mark start (F1)

END_OF_OUTPUT
