# A contents file that cannot be created is dropped without a word, as designed; the
# formatted output is complete.
printf '.file nowhere/toc.txt\n.hl 1 Start\nafter\n' >doc.txt
