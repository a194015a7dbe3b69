printf '.ps 4\n.fm 0 0 0 0\n.ti\n.fo\n\377\002x\377\002\n' > doc.txt
