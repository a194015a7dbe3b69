# The three markups stacked on one 1023-character line would grow it to 34 GB; the
# line keeps markup up to 4 MiB, the rest of it goes out unmarked with a message, and
# the run goes on.
seq=$(head -c 255 /dev/zero | tr '\0' s)
{
  printf '.bs ^ %s\n.be ^ %s\n.bold * %s\n.ul ~ %s\n~\n*\n^' "$seq" "$seq" "$seq" "$seq"
  head -c 1022 /dev/zero | tr '\0' x
  printf '\n.bs\n.bold\n.ul\nafter\n'
} >doc.txt
