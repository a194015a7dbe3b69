crlf <<'END_OF_OUTPUT'
7: Page up (PgUp)
Moves up one screen.

END_OF_OUTPUT
