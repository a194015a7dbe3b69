# No margins, gaps or running lines: pages of 4 - 1 = 3 text lines and a form feed.
line 1; line 2; line 3
ff
line 4
blank 2   # 4 - 0 - 1 - 1
ff; nl
