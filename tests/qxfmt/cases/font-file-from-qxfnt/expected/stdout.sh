# No qx.fnt here: the font file is the one QXFNT names; font 2 is '<' on, '>' off.
line '<x>'
blank 2   # 4 - 0 - 1 - 1
ff; nl
