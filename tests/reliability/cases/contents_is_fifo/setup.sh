# A FIFO with no reader cannot take a contents file: no wait for one, and the reason
# is reported.
mkfifo pipe
printf '.file pipe\n.hl 1 Start\nafter\n' >doc.txt
