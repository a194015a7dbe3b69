# A FIFO with no writer reads as an empty document.
mkfifo pipe
