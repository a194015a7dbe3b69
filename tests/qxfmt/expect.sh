# Helpers for the scripts that spell out a case's expected printer stream.
# Every line of the stream ends with CR LF; pages end with a form feed.

nl() { printf '\r\n'; }                 # one line end
line() { printf '%s\r\n' "$1"; }        # a line of text and its line end
ff() { printf '\f'; }                   # the form feed that ends a page
blank() {                               # n blank lines
  local i
  for ((i = 0; i < $1; i++)); do printf '\r\n'; done
}
footer() { printf '%31s%s\r\n' '' "$1"; }  # the initial footer line: 31 spaces, the page number
repeat() {                              # a character n times, no line end
  local i
  for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done
}
