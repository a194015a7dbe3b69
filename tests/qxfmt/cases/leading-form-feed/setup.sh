printf '.ps 10\n.fm 1 0 0 1\na\n\fgone\nb\fc\n' > doc.txt
