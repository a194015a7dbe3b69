# The document holds character 255 (the initial font marker) and selector bytes.
{
  printf '.ps 10\n.fm 1 0 0 1\n.ti\n'
  printf '\377\007bold\377\007\n'    # selector 7 on, then off
  printf '\377\001gone\n'            # selector 1 is not defined
  printf '\377\003under\n'           # selector 3 on in one line...
  printf 'line\377\003\n'            # ...and off in the next
  printf '\377\007\tB\377\007\n'     # the inserted codes count as columns for the tab
  printf '.enable @\n.ul ~ -\n'
  printf '~@7~\n'                    # inside the stretch the selector is the '-' decoration
} > doc.txt
