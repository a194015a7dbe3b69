# A -T run holds one part at a time: a document that includes a 4 MB file of printer
# data 48 times needs no more memory than one that includes it 12 times (the memory
# settles once the part's buffers have grown to the largest part).
asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
python3 - <<'PY'
import random
r = random.Random(5)
words = ["alpha", "beta", "gamma", "\x1bE", "bold", "\x1bF", "data", "\x1b-\x01", "\x1b-\x00"]
with open("data.prn", "w", newline="") as f:
    size = 0
    while size < 4_000_000:
        line = " ".join(r.choice(words) for _ in range(12)) + "\r\n"
        f.write(line)
        size += len(line)
for n in (12, 48):
    with open("doc%d.txt" % n, "w") as f:
        f.write("".join("Part %d\n.include data.prn\n" % i for i in range(n)))
PY
for n in 12 48; do
  for format in markdown html; do
    setsid -w timeout 600 env ASAN_OPTIONS="$asan_options" /usr/bin/time -f '%M' -o rss$n.$format \
      "$QXFMT" --batch -T $format doc$n.txt >out$n.$format 2>err || fail "status $?: $(head -3 err)"
    [[ $(grep -c '^alpha\|alpha' out$n.$format) -gt 0 ]] || fail "no printed text in out$n.$format"
  done
done
for format in markdown html; do
  few=$(tail -1 rss12.$format) many=$(tail -1 rss48.$format)
  ((many < few * 5 / 4)) || fail "-T $format: $many kB for 48 includes, $few kB for 12"
done
