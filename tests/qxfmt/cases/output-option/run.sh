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

run qxfmt --batch doc.txt -o /dev/full
expect_status 3

run qxfmt --batch doc.txt -o nowhere/out.prn
expect_status 3
expect_err "qxfmt: cannot create output: nowhere/out.prn: No such file or directory"

[[ $(ls -A | grep -cv '^\(doc.txt\|out\|err\|by-stdout\|out\.printer\|out\.markdown\|kept\.prn\)$') == 0 ]] ||
  fail "files left behind: $(ls -A)"
