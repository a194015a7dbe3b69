# A font file with huge numbers, selectors out of range and 100 000 lines.
python3 - <<'PY'
import random
r = random.Random(3)
with open("qx.fnt", "w") as f:
    f.write("99999999999999999999 1,2 3\n")
    f.write("50 1 2\n65535 1 2\n4294967303 9 9\n")
    f.write("3 4294967297,99999999999999999999999 65,66\n")
    for _ in range(100000):
        codes = ",".join(str(r.randrange(10 ** 9)) for _ in range(4))
        f.write("%d %s 1,2\n" % (r.randrange(10, 60), codes))
    f.write("7 27,69 27,70\n")
PY
printf '\377\007bold\377\007\n' >doc.txt
