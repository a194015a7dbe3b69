crlf <<'END_OF_OUTPUT'
100% done, %s and %d stay as they are

.two dots
END_OF_OUTPUT
