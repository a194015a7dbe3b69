crlf <<'END_OF_OUTPUT'
79: Status ()
Shows the editor's status; 100% of it.

END_OF_OUTPUT
