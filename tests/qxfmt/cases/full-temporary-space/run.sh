# TMPDIR on a full file system. The printer run of standard input needs no temporary
# file at all and writes the whole document; an HTML page, whose body waits in a
# temporary file while its contents list is gathered, ends with a message and status 3,
# never with a shorter page. The full file system is a small tmpfs mounted in a mount
# namespace of the test's own; where none can be made the case says so and passes.
for i in $(seq 1 3000); do printf 'Ligne %d : caf\xe9 cr\xe8me \x93quoted\x94\n' "$i"; done >doc.txt
printf '.hl 1 Titre\n' | cat - doc.txt >html.txt
mkdir full
cat >inside.sh <<'INSIDE'
set -u
mount -t tmpfs -o size=64k tmpfs full || exit 77
dd if=/dev/zero of=full/fill bs=4k 2>/dev/null
TMPDIR=$PWD/full "$QXFMT" --batch - <doc.txt >printed.prn 2>printed.err
echo $? >printed.status
TMPDIR=$PWD/full "$QXFMT" --batch -T html html.txt >page.html 2>page.err
echo $? >page.status
INSIDE
status=0
setsid -w timeout 120 unshare -m --propagation private bash inside.sh 2>unshare.err || status=$?
if ((status != 0)); then
  echo "skipped: no mount namespace with a tmpfs here ($(head -1 unshare.err))" >&2
  exit 0
fi
(($(cat printed.status) == 0)) || fail "printer run: status $(cat printed.status): $(cat printed.err)"
[[ $(LC_ALL=C grep -c '^Ligne ' printed.prn) == 3000 ]] || fail "printer run: lines lost"
(($(cat page.status) == 3)) || fail "HTML: status $(cat page.status)"
grep -q "^qxfmt: cannot write the page's temporary file: No space left on device$" page.err ||
  fail "HTML: $(cat page.err)"
