# Every refused name is reported and has no effect; the names that stay inside the
# document's folder (a folder below it, a symbolic link to a file inside) are used.
blank 1
line '1. Inside'
line 'deep inside'
line 'inside part'
blank 4
footer 1
ff; nl
