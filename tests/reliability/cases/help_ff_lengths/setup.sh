# Length bytes of 0xFF everywhere: titles of 255 bytes, and no lines.
make_topics whole.hlp
python3 - <<'PY'
data = bytearray(open("whole.hlp", "rb").read())
for t in range(6):
    data[6 + 29 * t:31 + 29 * t] = b"\xff" * 25
open("QX.HLP", "wb").write(data)
PY
