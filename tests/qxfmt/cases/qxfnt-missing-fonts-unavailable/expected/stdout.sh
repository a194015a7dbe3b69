# QXFNT names a file that does not open: the run goes on without fonts and every
# escape is removed.
line 'x'
blank 2   # 4 - 0 - 1 - 1
ff; nl
