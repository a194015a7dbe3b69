# A document that requires itself: 25 nested sources, then the 26-source limit stops
# it with a message that names the file; every level goes on after its "req".
printf '.req self.txt\nline\n' >self.txt
