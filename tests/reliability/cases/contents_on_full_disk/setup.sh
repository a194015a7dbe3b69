# A contents file on a full disk: the entries are lost, so the run says so and ends
# with status 3, after writing all of the formatted output.
printf '.file /dev/full\n.hl 1 Start\nafter\n' >doc.txt
