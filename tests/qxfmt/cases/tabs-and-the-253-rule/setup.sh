x240=$(for ((i = 0; i < 240; i++)); do printf x; done)
{
  printf '.ps 10\n.fm 1 0 0 1\n'
  printf 'a\tb\n'
  printf '12345678\tX\n'
  printf '%s\tyyyy\n' "$x240"        # 245 bytes; the tab's 8 spaces make 253: expanded
  printf '%s\tyyyy\t\n' "$x240"      # 246 bytes; 254 is too long: the tab stays, and so
                                     # does the later one that would fit
} > doc.txt
