crlf <<'END_OF_OUTPUT'
75: Tab left (³Ä)
Moves to the previous tab stop.

126: Help (àH)
Shows help.

END_OF_OUTPUT
