# Output that cannot be written: a message and status 3; the run is not reported as
# complete.
make_long_document
OUT=/dev/full run qxfmt doc.txt
expect_status 3
expect_err "qxfmt: cannot write: standard output: No space left on device"
if grep -q "Formatting complete" err; then fail "reported as complete"; fi

# The contents file is replaced only by a run whose output was written in full: here
# it stays as it was, and no temporary is left beside it.
printf 'the old contents\r\n' >toc.txt
cp toc.txt toc.before
{ printf '.file toc.txt\n.hl 1 Start\n'; cat doc.txt; } >with-contents.txt
OUT=/dev/full run qxfmt with-contents.txt
expect_status 3
cmp -s toc.txt toc.before || fail "the contents file was replaced by a run whose output was lost"
[[ -z $(find . -name '*qx-partial*') ]] || fail "a temporary was left: $(ls -A)"

# Written as Markdown or HTML, part by part on other threads: the same.
make_long_structured_document
for format in markdown html; do
  OUT=/dev/full run qxfmt structured.txt -T "$format"
  expect_status 3
  expect_err "qxfmt: cannot write: standard output: No space left on device"
  if grep -q "Formatting complete" err; then fail "-T $format: reported as complete"; fi
done

make_generator_files
OUT=/dev/full run qxdoc outline
expect_status 3
expect_err "qxdoc: cannot write: standard output: No space left on device"
