# A help file whose topic count says 32767 and whose offsets point past its end: the
# records and entries that are not there read as empty, the run ends normally.
make_topics QX.HLP
python3 - <<'PY'
import struct
data = bytearray(open("QX.HLP", "rb").read())
data[0:2] = struct.pack("<h", 32767)
for t in range(6):
    data[2 + 29 * t:6 + 29 * t] = struct.pack("<I", 0x7FFFFF00 + t)
open("QX.HLP", "wb").write(data)
PY
