# The named document does not open, the prompt takes over and is cancelled headless:
# nothing to format, one page all the same.
blank 63
footer 1
ff; nl
