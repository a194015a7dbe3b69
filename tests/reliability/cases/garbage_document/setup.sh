# Bytes of every value but Ctrl-Z (which ends a text file): lines of any length, NUL
# bytes, command lines of garbage. Every line is handled; the run ends normally.
python3 -c '
import random, sys
sys.stdout.buffer.write(random.Random(7).randbytes(200000).replace(b"\x1a", b"\x1b"))' >doc.bin
