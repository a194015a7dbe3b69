# DOS text with CR LF line ends; a line of 1023 characters with '.pg' glued on; a byte 0
# inside a line; a Ctrl-Z that ends the file.
a1023=$(for ((i = 0; i < 1023; i++)); do printf a; done)
{
  printf '.ps 10\r\n.fm 1 0 0 1\r\n'
  printf '%s.pg\r\n' "$a1023"
  printf 'b\000hidden\r\n'
  printf 'c\r\n'
  printf '\032d\r\n'
} > doc.txt
