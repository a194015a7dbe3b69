crlf <<'END_OF_OUTPUT'
62: Bullet (^B)
Bullet line 1
Bullet line 2
Bullet line 3
Bullet line 4
Bullet line 5
Bullet line 6
Bullet line 7
Bullet line 8
Bullet line 9
Bullet line 10
Bullet line 11
Bullet line 12
Bullet line 13
Bullet line 14
Bullet line 15
Bullet line 16
Bullet line 17
Bullet line 18
Bullet line 19
Bullet line 20
Bullet line 21
Bullet line 22

END_OF_OUTPUT
