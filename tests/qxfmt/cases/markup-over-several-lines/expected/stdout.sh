# Header line 0 is off ('.ti'), so seven text lines fit: 1 + 7 = 8 lines, then
# 10 - 1 - 8 - 1 = 0 line ends before the footer.
blank 1
line 'ab_c_d'          # underline: each marked byte followed by '_'
line 'xy+yz+z'         # bold: byte, '+', byte; the stretch closes at the line's end
line 'a<a>b<b>'        # bs/be: byte, '<', byte, '>'
line 'o_n_e_'          # underline stays on past the line end...
line 't_w_o_ three'    # ...and past a command line, until the next '~'
line '*+*'             # bold off: '**' opens the stretch and the second '*' is decorated
line 'q+q'             # still inside from the line before; the last '*' closes it
footer 1
ff; nl
