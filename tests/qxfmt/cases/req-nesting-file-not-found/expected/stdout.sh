# Each nested source is read where its "req" stands and reading goes back to the line
# after it; two.txt's last line has no line feed and is handled whole. The failed
# "req" adds nothing.
blank 1
for x in d1 o1 t1 o2 d2 d3; do line $x; done
blank 1   # 10 - 1 - 7 - 1
footer 1
ff; nl
