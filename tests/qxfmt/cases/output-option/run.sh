# -o FILE: the same bytes as standard output, in a file that takes its name only when a
# document was formatted and written in full; otherwise a file of that name is left as
# it was, and no temporary stays behind.
printf 'Some text.\n.hl 1 Heading\n.xyz\n' >doc.txt
run qxfmt --batch doc.txt
cp out by-stdout

for format in printer markdown; do
  run qxfmt --batch -T "$format" doc.txt -o "out.$format"
  expect_status 0
  [[ $(wc -l <err) == 1 ]] || fail "-o: standard error: $(cat err)"
  [[ ! -s out ]] || fail "-o $format: standard output is not empty"
done
cmp -s out.printer by-stdout || fail "-o writes other bytes than standard output"
grep -q '^# 1\. Heading$' out.markdown || fail "-T markdown -o: $(cat out.markdown)"

printf 'old\n' >kept.prn
run qxfmt --batch missing.txt -o kept.prn
expect_status 1
[[ $(cat kept.prn) == old ]] || fail "a run without a document replaced the file"

# As root the full device is a node of the case's own, which a fault that replaced the
# file instead of writing to it could never make the system's /dev/full.
full=/dev/full
if [[ $(id -u) == 0 ]] && mknod -m 666 full-device c 1 7 2>/dev/null &&
  (: >full-device) 2>/dev/null; then
  full=full-device
fi
run qxfmt --batch doc.txt -o "$full"
expect_status 3
rm -f full-device

run qxfmt --batch doc.txt -o nowhere/out.prn
expect_status 3
expect_err "qxfmt: cannot create output: nowhere/out.prn: No such file or directory"

[[ $(ls -A | grep -cv '^\(doc.txt\|out\|err\|by-stdout\|out\.printer\|out\.markdown\|kept\.prn\)$') == 0 ]] ||
  fail "files left behind: $(ls -A)"

# A file system that fills up on the way: status 3, and neither the file nor a hidden
# temporary is left there. (A small tmpfs in a mount namespace of the case's own; where
# none can be made the case says so and this part passes.)
for i in $(seq 1 3000); do printf 'Line %d of a document long enough to fill it.\n' "$i"; done >long.txt
mkdir full
cat >inside.sh <<INSIDE
set -u
mount -t tmpfs -o size=64k tmpfs full || exit 77
"$QXFMT" --batch long.txt -o full/out.prn >/dev/null 2>full.err
echo \$? >full.status
ls -A full >full.left
INSIDE
status=0
setsid -w timeout 120 unshare -m --propagation private bash inside.sh 2>unshare.err || status=$?
if ((status != 0)); then
  echo "skipped: no mount namespace with a tmpfs here ($(head -1 unshare.err))" >&2
else
  (($(cat full.status) == 3)) || fail "full file system: status $(cat full.status): $(cat full.err)"
  [[ ! -s full.left ]] || fail "full file system: left $(cat full.left)"
fi
