crlf <<'END_OF_OUTPUT'
first
last line
END_OF_OUTPUT
