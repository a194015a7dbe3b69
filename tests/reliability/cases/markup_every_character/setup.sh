# Every character of a 1023-character line inside a bs/be stretch with two 255-byte
# sequences: the line is written whole, 512 bytes for each character.
first=$(head -c 255 /dev/zero | tr '\0' F)
second=$(head -c 255 /dev/zero | tr '\0' S)
{
  printf '.bs ^ %s\n.be ^ %s\n^\n' "$first" "$second"
  head -c 1023 /dev/zero | tr '\0' x
  printf '\n'
} >doc.txt
