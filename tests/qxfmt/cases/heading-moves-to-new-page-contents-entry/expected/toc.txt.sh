# One entry per heading with the page that carries it; '.dump' entries likewise.
# The '.dump' before '.file' had no contents file and left nothing.
line '1. First  1'
line '2. Second  2'
line 'Index  2'
