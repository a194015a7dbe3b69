crlf <<'END_OF_OUTPUT'
0: About these topics
Topic 0 is printed without a key.

0: About these topics
Topic 0 is printed without a key.

END_OF_OUTPUT
