# "req" completes part.txt to C:\...\WORK\PART.TXT; the folder part is the working
# directory as DOS reports it, so the file comes from "work", not from "Work" beside it.
blank 1
line 'from the working directory'
blank 6
footer 1
ff; nl
