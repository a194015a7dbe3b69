# Bad data files: help file, key binding file, font file.

# Six topics and an outline that names them, the last one and some beyond.
make_topics() {
  printf '%s\n' 'About' 'One|line 1' 'Two' 'Three|a|b|c' 'Four|x' 'Five' | make_help_file "$1"
  printf '.Topics\n0\n1\n4\n6\n200\n32766\n32767\n99999\n' >outline
}

# A help file whose topic count says 32767 and whose offsets point past its end: the
# records and entries that are not there read as empty, the run ends normally.
case_help_count_and_offsets_out_of_range() {
  make_topics QX.HLP
  python3 - <<'PY'
import struct
data = bytearray(open("QX.HLP", "rb").read())
data[0:2] = struct.pack("<h", 32767)
for t in range(6):
    data[2 + 29 * t:6 + 29 * t] = struct.pack("<I", 0x7FFFFF00 + t)
open("QX.HLP", "wb").write(data)
PY
  run qxdoc outline
  expect_status 0
  expect_err_prefixed qxdoc
  expect_out_has "Topics"
  expect_out_has "200:  ()"
  expect_err "qxdoc: Help not available"  # 99999 is past every topic number
}

# A help file cut short at every length of its first 64 bytes.
case_help_truncated() {
  make_topics whole.hlp
  local n
  for ((n = 0; n <= 64; n++)); do
    head -c "$n" whole.hlp >QX.HLP
    run qxdoc outline
    expect_status 0
    expect_err_prefixed qxdoc
    if ((n < 2)); then expect_err "qxdoc: Help not available"; fi
  done
}

# Length bytes of 0xFF everywhere: titles of 255 bytes, and no lines.
case_help_ff_lengths() {
  make_topics whole.hlp
  python3 - <<'PY'
data = bytearray(open("whole.hlp", "rb").read())
for t in range(6):
    data[6 + 29 * t:31 + 29 * t] = b"\xff" * 25
open("QX.HLP", "wb").write(data)
PY
  run qxdoc outline
  expect_status 0
  expect_err_prefixed qxdoc
  expect_out_has "4: "
}

# Key binding files of every awkward length: a short file replaces only the bytes it
# holds, and bytes past 778 are ignored. Command 5 is bound to Home by default; zeros
# over the first 266 bytes unbind it.
case_key_file_lengths() {
  make_topics QX.HLP
  printf '5\n' >outline
  local size want
  for size in 0 1 777 778 10000; do
    head -c "$size" /dev/zero >qx.key
    run qxdoc outline
    expect_status 0
    expect_no_err
    want="5: Five ()"
    if ((size < 266)); then want="5: Five (Home)"; fi
    [[ $(head -1 out) == "$want"$'\r' ]] || fail "key file of $size bytes: $(head -1 out)"
  done
}

# Key binding files that cannot be read: a folder, and a FIFO (the file is read with
# seeks, which a FIFO cannot take) count as missing.
case_key_file_not_a_file() {
  make_topics QX.HLP
  printf '5\n' >outline
  mkdir folder
  mkfifo pipe
  local name
  for name in folder pipe; do
    RUN_ENV="QXKEY=$name" run qxdoc outline
    expect_status 0
    expect_no_err
    [[ $(head -1 out) == $'5: Five (Home)\r' ]] || fail "QXKEY=$name: $(head -1 out)"
  done
}

# A font file with huge numbers, selectors out of range and 100 000 lines.
case_font_file_extremes() {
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
  run qxfmt doc.txt
  expect_status 0
  expect_no_err
  expect_out_has $'\eEbold\eF'
}
