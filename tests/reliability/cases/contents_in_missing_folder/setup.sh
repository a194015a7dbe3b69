# A contents file that cannot be created is reported with the reason; its entries are
# dropped and the formatted output is complete.
printf '.file nowhere/toc.txt\n.hl 1 Start\nafter\n' >doc.txt
