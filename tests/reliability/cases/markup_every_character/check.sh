want=$(python3 -c "print('x' + 'F' * 255 + 'x' + 'S' * 255, end='')")
python3 - "$want" <<'PY' || fail "the marked-up line is not 1023 decorated characters"
import sys
want = sys.argv[1].encode() * 1023 + b"\r\n"
sys.exit(0 if want in open("out", "rb").read() else 1)
PY
